// Takes docs/screenshots/probar-falla.png and probar-bien.png: the message of "Probar" for a
// path that is a text file and for the demo database, over a fresh demo database; given a
// server path too (host/port:path, with the SYSDBA password in TZM_PRUEBA_CLAVE), also
// probar-servidor.png for it.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_probar <folder> [server path]
// The program runs itself again as the child of "Probar", like the wizard does.
#include "wizard/Fo_Registrar.h"

#include "tests/wizard/Controles.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Confirme.h"
#include "platform/Registro.h"
#include "startup/Diagnostico.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/BaseDePrueba.h"

#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Presses "Probar" and saves the message it shows, then closes it
bool Captura(ControlesAsistente &Ui, const QString &Ruta, const QString &Archivo)
{
    Ui.CB_DirDat->setEditText(Ruta);
    bool guardado = false;
    QTimer sondeo;
    sondeo.setInterval(50);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto *mensaje = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!mensaje || !mensaje->isVisible())
            return;
        sondeo.stop();
        QTest::qWait(200);
        guardado = mensaje->grab().save(Archivo);
        mensaje->reject();
    });
    sondeo.start();
    auto *probar = Ui.Pa_Datos1->findChild<QPushButton *>(QStringLiteral("BB_Probar"));
    if (!probar)
        return false;
    QTest::mouseClick(probar, Qt::LeftButton);
    return guardado;
}

}   // namespace

int main(int argc, char **argv)
{
    if (const int hijo = AtiendePruebaConexion(argc, argv); hijo >= 0)
        return hijo;
    AplicacionTzm app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    PreparaFuentes();
    QCursor::setPos(0, 0);
    try {
        QTemporaryDir carpeta;
        QDir::setCurrent(carpeta.path());
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(ACp1252(carpeta.path()));
        prueba::BaseDePrueba demo(prueba::BaseDePrueba::Contenido::Demo);
        Reg_Parametros.ClaveSysdba = demo.parametros().clave;
        TDm_Sistema dm;
        TFo_Registrar registrar;
        Fo_Registrar = &registrar;
        TFo_Confirme confirme;
        DirAplicacion = ACp1252(carpeta.path());
        const QString datos = carpeta.filePath(QStringLiteral("datos"));
        QDir().mkpath(datos);
        const QString rutaDemo = datos + QStringLiteral("/DEMO.FDB");
        const QString notas = datos + QStringLiteral("/NOTAS.FDB");
        if (!QFile::copy(QString::fromStdString(demo.archivo()), rutaDemo))
            throw std::runtime_error("no se pudo copiar la base de demostración");
        QFile texto(notas);
        if (!texto.open(QIODevice::WriteOnly))
            throw std::runtime_error("no se pudo escribir el archivo de texto");
        for (int i = 0; i < 400; ++i)
            texto.write("Notas del plantel: este archivo no es una base de datos.\n");
        texto.close();

        registrar.show();
        registrar.activateWindow();
        if (!QTest::qWaitForWindowActive(&registrar))
            throw std::runtime_error("la ventana no se activó");
        ControlesAsistente ui(registrar);
        bool bien = Captura(ui, notas, destino.filePath(QStringLiteral("probar-falla.png")))
            && Captura(ui, rutaDemo, destino.filePath(QStringLiteral("probar-bien.png")));
        if (bien && argc > 2)
            bien = Captura(ui, QString::fromLocal8Bit(argv[2]),
                           destino.filePath(QStringLiteral("probar-servidor.png")));
        Fo_Registrar = nullptr;
        QDir::setCurrent(QDir::tempPath());
        return bien ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

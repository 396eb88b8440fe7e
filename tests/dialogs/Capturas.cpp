// Takes the screenshots of the dialogs in docs/screenshots/ (dialog-*.png): the message dialog
// with kinds 0, 292 and 16, TFo_Confirme and the calendar, under scheme 8 and scheme 6.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_dialogos <folder>
// Only the client area is taken: under Xvfb there is no window manager to draw a frame.
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_Calendario.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/Dm_Sistema.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString carpeta;
int fallos = 0;

// Saves the window that is showing modally, then runs Cierra on it.
void AlMostrarse(const QString &Nombre, std::function<void(QWidget *)> Cierra)
{
    auto *sondeo = new QTimer(qApp);
    sondeo->setInterval(20);
    QObject::connect(sondeo, &QTimer::timeout, qApp, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w == nullptr || !w->isVisible())
            return;
        sondeo->stop();
        sondeo->deleteLater();
        // Let it paint once before taking it.
        QTimer::singleShot(150, w, [=] {
            const QString archivo = QDir(carpeta).filePath(Nombre);
            if (!w->grab().save(archivo)) {
                std::fprintf(stderr, "no se pudo guardar %s\n", qPrintable(archivo));
                ++fallos;
            }
            Cierra(w);
        });
    });
    sondeo->start();
}

void CargaNumero(const QTemporaryDir &Dir, int Numero)
{
    QFile f(Dir.filePath(NombreArchivoEsquema()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray("\n\n") + QByteArray::number(Numero) + '\n');
    f.close();
    CargaEsquema(Dir.path());
}

void Pulsa(QWidget *w, const char *Boton)
{
    if (auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(Boton)))
        b->click();
    else
        w->close();
}

}   // namespace

int main(int argc, char **argv)
{
    AplicacionTzm app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: captura_dialogos <carpeta>\n");
        return 2;
    }
    carpeta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(carpeta);
    // The pointer rests in a corner: over a button it would show that button's hot look.
    QCursor::setPos(0, 0);
    auto dm = std::make_unique<TDm_Sistema>();
    QApplication::restoreOverrideCursor();
    TFo_Confirme confirme;
    QTemporaryDir dir;

    for (int esquema : {8, 6}) {
        CargaNumero(dir, esquema);
        const QString sufijo = QStringLiteral("-esquema%1.png").arg(esquema);

        AlMostrarse(QStringLiteral("dialog-mensaje-tipo0") + sufijo, [](QWidget *w) { Pulsa(w, "BB_Boton1"); });
        MensajeInfo(QStringLiteral(" Fin del proceso ! \rPeriodos generados: 4"));

        AlMostrarse(QStringLiteral("dialog-mensaje-tipo292") + sufijo, [](QWidget *w) { Pulsa(w, "BB_Boton2"); });
        MensajeDlg(QStringLiteral("¿Desea borrar el registro actual?"), QStringLiteral("Confirme"), 292);

        AlMostrarse(QStringLiteral("dialog-mensaje-tipo16") + sufijo, [](QWidget *w) { Pulsa(w, "BB_Boton1"); });
        MensajeDlg(QStringLiteral("No se puede crear Directorio Temporal2 !"), QStringLiteral("Error"), 16);

        AlMostrarse(QStringLiteral("dialog-confirme") + sufijo, [](QWidget *w) { Pulsa(w, "BitBtn2"); });
        confirme.exec();

        AlMostrarse(QStringLiteral("dialog-calendario") + sufijo, [](QWidget *w) { Pulsa(w, "CancelBtn"); });
        PideFecha(QStringLiteral("29/02/2024"));
    }
    return fallos == 0 ? 0 : 1;
}

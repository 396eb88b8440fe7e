// What the connect-step and flow tests add to the wizard fixture: the program folder and the
// current directory in a sub-folder of the test's folder (so the network control directory
// and its TZMRED fallback stay inside it), work directories of their own, an active window
// (focus moves need one), a script of answers that lives for the whole test, and a second
// demo database whose TZM_CONTEOALU can be set.
#pragma once

#include "tests/wizard/Asistente.h"

#include "database/BaseDatos.h"
#include "platform/Sistema.h"
#include "campus/Servidores.h"
#include "wizard/Pa_Conexion.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFile>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Readable failures for texts and entries
inline void PrintTo(const QString &Texto, std::ostream *Salida)
{
    *Salida << '"' << Texto.toStdString() << '"';
}

inline bool operator==(const EntradaServidor &A, const EntradaServidor &B)
{
    return A.nombre == B.nombre && A.ruta == B.ruta;
}

inline void PrintTo(const EntradaServidor &E, std::ostream *Salida)
{
    *Salida << '{' << E.nombre << ';' << E.ruta << '}';
}

class Conexion : public Asistente {
protected:
    void SetUp() override
    {
        Asistente::SetUp();
        if (HasFatalFailure())
            return;
        // The handler of unhandled errors is installed by the message dialog
        MensajePer();
        programa_ = carpeta_.filePath(QStringLiteral("Programa"));
        ASSERT_TRUE(QDir().mkpath(programa_));
        ASSERT_TRUE(QDir::setCurrent(programa_));
        DirAplicacion = ACp1252(programa_);
        DirTrabajo1 = QFile::encodeName(carpeta_.filePath(QStringLiteral("trabajo/QUENDAT1"))).toStdString();
        DirTrabajo2 = QFile::encodeName(carpeta_.filePath(QStringLiteral("trabajo/QUENDAT2"))).toStdString();
        ASSERT_TRUE(QDir().mkpath(carpeta_.filePath(QStringLiteral("trabajo"))));
    }

    void TearDown() override
    {
        // Put back in reverse order, so a name set twice ends as it was before the test
        for (auto it = entorno_.rbegin(); it != entorno_.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
        Asistente::TearDown();
    }

    // Shown and active, as on a desktop
    void Muestra()
    {
        Asistente::Muestra();
        registrar_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(registrar_.get()));
    }

    // An environment override for this test only
    void Entorno(const char *Nombre, const QString &Valor)
    {
        std::optional<QByteArray> antes;
        if (qEnvironmentVariableIsSet(Nombre))
            antes = qgetenv(Nombre);
        entorno_.emplace_back(Nombre, antes);
        qputenv(Nombre, Valor.toLocal8Bit());
    }

    // What the user types for a file of this machine: the path, or host:path on the server leg
    static QString Servidor(const QString &Ruta)
    {
        const QByteArray host = qgetenv("TZM_PRUEBA_SERVIDOR");
        return host.isEmpty() ? Ruta : QString::fromLocal8Bit(host) + QLatin1Char(':') + Ruta;
    }

    QString Demo() const { return DeCp1252(base_->servidor()); }

    // A second demo database with TZM_CONTEOALU set to Conteo
    static std::unique_ptr<prueba::BaseDePrueba> OtraBase(const char *Conteo)
    {
        auto base = std::make_unique<prueba::BaseDePrueba>(prueba::BaseDePrueba::Contenido::Demo);
        bd::Conexion c;
        c.abre(base->parametros());
        bd::Consulta q(c, "UPDATE CONFIGURACION SET VALOR = :V WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'");
        q.asigna("V", std::string(Conteo));
        q.ejecuta();
        c.cierra();
        return base;
    }

    // The fields both checks require, and a name for the options page to copy
    void LlenaObligatorios()
    {
        ui().Ed_Nombre1->setText(QStringLiteral("COLEGIO DEMOSTRACION"));
        ui().Ed_Domicilio->setText(QStringLiteral("AV. JUAREZ 100"));
        ui().Ed_Municipio->setText(QStringLiteral("GUADALAJARA"));
        ui().Ed_Estado->setText(QStringLiteral("JALISCO"));
        ui().Ed_CP->setText(QStringLiteral("44100"));
        if (ui().Co_Pais->currentText().isEmpty())
            ui().Co_Pais->setCurrentIndex(0);
        ui().Ed_Registro1->setText(QStringLiteral("CDE850101AB1"));
    }

    // Connects to Ruta and names it: types Nombre in the server-name box and leaves it with Tab
    void ConectaComo(const QString &Ruta, const QString &Nombre)
    {
        Conecta(Ruta);
        QTest::keyClicks(ui().Ed_AliasServer, Nombre);
        QTest::keyClick(ui().Ed_AliasServer, Qt::Key_Tab);
    }

    // Picks entry Indice of the open path list with the keyboard, as a user does
    void EligeRuta(int Indice)
    {
        QComboBox *cb = ui().CB_DirDat;
        cb->showPopup();
        QAbstractItemView *lista = cb->view();
        lista->setCurrentIndex(lista->model()->index(Indice, 0));
        QTest::keyClick(lista, Qt::Key_Return);
    }

    QString ArchivoServidores() const { return QDir(programa_).filePath(QStringLiteral("SERVER.TXT")); }
    // The connect step's page, for the routines of SERVER.TXT
    TPa_Conexion &Pagina() { return *registrar_->findChild<TPa_Conexion *>(QStringLiteral("Pa_Datos1")); }
    std::vector<EntradaServidor> Servidores() const { return LeeArchivoServidores(ArchivoServidores()); }

    void EscribeCrudo(const QByteArray &Contenido) const
    {
        QFile f(ArchivoServidores());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Contenido);
    }

    // The texts the answered dialogs showed, in order
    std::vector<QString> Textos() const
    {
        std::vector<QString> t;
        for (const Pregunta &p : guion_.Preguntas())
            t.push_back(p.Texto);
        return t;
    }

    template <typename F>
    static bool Espera(F Condicion, int Milisegundos = 5000)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!Condicion()) {
            if (reloj.elapsed() > Milisegundos)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    QString programa_;
    GuionRespuestas guion_;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> entorno_;
};

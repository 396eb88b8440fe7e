// "Respaldar" and "Restaurar" on the connect step, answered as a user answers their dialogs:
// a checked backup of the connected database in the folder picked (remembered for the next
// time), a cancelled backup that leaves nothing, a restore into a new file offered in the path
// box, and a restore over the connected database refused. On both legs.
#include "tests/wizard/Conexion.h"

#include "database/BaseDatos.h"
#include "platform/Registro.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

#include <functional>
#include <map>

namespace {

const bool kServidor = prueba::BaseDePrueba::contraServidor();

// Answers each modal dialog named in Respuestas once it shows, in whatever order they come
class Contesta {
public:
    explicit Contesta(std::map<QString, std::function<void(QWidget *)>> Respuestas) : respuestas_(std::move(Respuestas))
    {
        QObject::connect(&sondeo_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                const auto it = respuestas_.find(w->objectName());
                if (it == respuestas_.end())
                    continue;
                auto accion = it->second;
                respuestas_.erase(it);
                vistos_ << w->objectName();
                accion(w);
                return;
            }
        });
        sondeo_.start(10);
    }
    const QStringList &Vistos() const { return vistos_; }

private:
    std::map<QString, std::function<void(QWidget *)>> respuestas_;
    QStringList vistos_;
    QTimer sondeo_;
};

// A file dialog answered by typing the path in its name box and accepting
std::function<void(QWidget *)> Escribe(const QString &Ruta)
{
    return [Ruta](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        if (auto *nombre = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nombre->setText(Ruta);
        QMetaObject::invokeMethod(d, "accept");
        if (d->isVisible())
            d->reject();   // a failure below, not a test that never ends
    };
}

std::function<void(QWidget *)> Carpeta(const QString &Ruta)
{
    return [Ruta](QWidget *w) {
        if (auto *pide = qobject_cast<QInputDialog *>(w)) {
            pide->setTextValue(Ruta);
            pide->accept();
            return;
        }
        Escribe(Ruta)(w);
    };
}

class Respaldos : public Conexion {
protected:
    void SetUp() override
    {
        Conexion::SetUp();
        if (HasFatalFailure())
            return;
        // Inside the database's own folder, which the server's user may reach
        respaldos_ = QDir(QString::fromStdString(base_->carpeta())).filePath(QStringLiteral("respaldos"));
        ASSERT_TRUE(QDir().mkpath(respaldos_));
        // The server writes there as its own user
        QFile::setPermissions(respaldos_, QFileDevice::Permissions(0x7777));
    }

    QPushButton *Boton(const char *Nombre) { return registrar_->findChild<QPushButton *>(QString::fromLatin1(Nombre)); }
    QStringList Respaldados() const { return QDir(respaldos_).entryList({QStringLiteral("*.fbk")}, QDir::Files); }

    QString respaldos_;
};

TEST_F(Respaldos, RespaldarLaBaseConectadaEnLaCarpetaElegida)
{
    Muestra();
    ASSERT_NE(Boton("BB_Respaldar"), nullptr);
    EXPECT_FALSE(Boton("BB_Respaldar")->isEnabled()) << "nothing connected";
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    ASSERT_TRUE(dm_->Conectado());
    EXPECT_TRUE(Boton("BB_Respaldar")->isEnabled());

    const QString dialogo = kServidor ? QStringLiteral("Fo_CarpetaServidor") : QStringLiteral("Fo_CarpetaRespaldos");
    {
        Contesta contesta({{dialogo, Carpeta(respaldos_)}});
        QTest::mouseClick(Boton("BB_Respaldar"), Qt::LeftButton);
        EXPECT_EQ(contesta.Vistos(), QStringList{dialogo});
    }
    ASSERT_FALSE(Textos().empty());
    EXPECT_TRUE(Textos().back().startsWith(QStringLiteral("Respaldo comprobado"))) << Textos().back().toStdString();
    ASSERT_EQ(Respaldados().size(), 1) << Respaldados().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Respaldados()[0].startsWith(QStringLiteral("DEMO_"))
                || Respaldados()[0].startsWith(QStringLiteral("PLANTEL_")))
        << Respaldados()[0].toStdString();
    EXPECT_TRUE(Textos().back().contains(Respaldados()[0])) << "the message says where it is";
    EXPECT_EQ(QDir(respaldos_).entryList({QStringLiteral("*.fdb")}, QDir::Files), QStringList())
        << "the check's copy is gone";
    // Remembered for the next time, on this workstation
    const char *clave = kServidor ? "CARPETARESPALDOSSERVIDOR" : "CARPETARESPALDOS";
    EXPECT_EQ(DeCp1252(LeeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, clave)), respaldos_);
    // The wizard goes on connected
    EXPECT_TRUE(dm_->DB_Datos.conectada());
    EXPECT_TRUE(ui().BB_Siguiente->isEnabled());

    // Another path in the box: "Respaldar" no longer refers to the database shown
    ui().CB_DirDat->setEditText(QStringLiteral("/otra/ruta.fdb"));
    EXPECT_FALSE(Boton("BB_Respaldar")->isEnabled());
}

TEST_F(Respaldos, RespaldoCanceladoNoDejaNada)
{
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    ASSERT_TRUE(dm_->Conectado());
    const QString dialogo = kServidor ? QStringLiteral("Fo_CarpetaServidor") : QStringLiteral("Fo_CarpetaRespaldos");
    {
        Contesta contesta({{dialogo, Carpeta(respaldos_)}, {QStringLiteral("Fo_AvanceRespaldo"), [](QWidget *w) {
                                                                qobject_cast<QProgressDialog *>(w)->cancel();
                                                            }}});
        QTest::mouseClick(Boton("BB_Respaldar"), Qt::LeftButton);
        EXPECT_EQ(contesta.Vistos().size(), 2) << contesta.Vistos().join(QLatin1Char(' ')).toStdString();
    }
    ASSERT_FALSE(Textos().empty());
    EXPECT_TRUE(Textos().back().startsWith(QStringLiteral("Respaldo cancelado"))) << Textos().back().toStdString();
    if (!kServidor) {
        EXPECT_EQ(QDir(respaldos_).entryList(QDir::Files), QStringList());
    }
    EXPECT_TRUE(dm_->DB_Datos.conectada());
}

TEST_F(Respaldos, RestaurarEnUnaBaseNuevaQueSeOfreceParaConectar)
{
    // A backup of the demo database, then the wizard connected to it
    bd::Respalda(base_->parametros(),
                 QFile::encodeName(QDir(respaldos_).filePath(QStringLiteral("demo.fbk"))).toStdString());
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    ASSERT_TRUE(dm_->Conectado());
    const QString respaldo = QDir(respaldos_).filePath(QStringLiteral("demo.fbk"));
    const QString nueva = QDir(respaldos_).filePath(QStringLiteral("RECUPERADA.FDB"));
    {
        Contesta contesta({{QStringLiteral("Fo_AbrirRespaldo"), Escribe(respaldo)},
                           {QStringLiteral("Fo_NuevaBase"), Escribe(nueva)}});
        QTest::mouseClick(Boton("BB_Restaurar"), Qt::LeftButton);
        EXPECT_EQ(contesta.Vistos().size(), 2) << contesta.Vistos().join(QLatin1Char(' ')).toStdString();
    }
    ASSERT_FALSE(Textos().empty());
    EXPECT_TRUE(Textos().back().startsWith(QStringLiteral("Base restaurada y comprobada")))
        << Textos().back().toStdString();
    EXPECT_TRUE(QFileInfo::exists(nueva));
    EXPECT_EQ(ui().CB_DirDat->currentText(), nueva) << "offered in the path box";
    EXPECT_TRUE(dm_->DB_Datos.conectada()) << "still connected to the first one until Conectar";

    // Over the database the wizard holds open: refused, the file as it was
    const QString abierta = QString::fromStdString(base_->archivo());
    const qint64 tamano = QFileInfo(abierta).size();
    {
        Contesta contesta({{QStringLiteral("Fo_AbrirRespaldo"), Escribe(respaldo)},
                           {QStringLiteral("Fo_NuevaBase"), Escribe(abierta)}});
        QTest::mouseClick(Boton("BB_Restaurar"), Qt::LeftButton);
    }
    EXPECT_TRUE(Textos().back().startsWith(QStringLiteral("No se pudo restaurar el respaldo:")))
        << Textos().back().toStdString();
    EXPECT_TRUE(Textos().back().contains(QStringLiteral("Ya existe"))) << Textos().back().toStdString();
    EXPECT_EQ(QFileInfo(abierta).size(), tamano);
    EXPECT_TRUE(dm_->DB_Datos.conectada());
}

TEST_F(Respaldos, RestauracionCanceladaNoDejaNada)
{
    bd::Respalda(base_->parametros(),
                 QFile::encodeName(QDir(respaldos_).filePath(QStringLiteral("demo.fbk"))).toStdString());
    Muestra();
    const QString nueva = QDir(respaldos_).filePath(QStringLiteral("CANCELADA.FDB"));
    {
        Contesta contesta(
            {{QStringLiteral("Fo_AbrirRespaldo"), Escribe(QDir(respaldos_).filePath(QStringLiteral("demo.fbk")))},
             {QStringLiteral("Fo_NuevaBase"), Escribe(nueva)},
             {QStringLiteral("Fo_AvanceRespaldo"), [](QWidget *w) { qobject_cast<QProgressDialog *>(w)->cancel(); }}});
        QTest::mouseClick(Boton("BB_Restaurar"), Qt::LeftButton);
        EXPECT_EQ(contesta.Vistos().size(), 3) << contesta.Vistos().join(QLatin1Char(' ')).toStdString();
    }
    ASSERT_FALSE(Textos().empty());
    EXPECT_EQ(Textos().back(), QStringLiteral("Restauración cancelada; no quedó ningún archivo."));
    EXPECT_FALSE(QFileInfo::exists(nueva));
    EXPECT_NE(ui().CB_DirDat->currentText(), nueva);
}

}   // namespace

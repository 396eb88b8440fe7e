// Both navigation flows of the wizard, step by step through the real window on a real
// database: step number, page shown, button states and captions after each press; Esc and
// "Cancelar"; the window-level focus keys; TZM_CONTEOALU switching the flow after a second
// connection; and the end of the wizard (engine settings, starting TzmXXI.Exe, failed saves).
#include "tests/wizard/Conexion.h"

#include "common/Scrambler.h"
#include "common/Texto.h"
#include "platform/ConfigMotor.h"
#include "platform/Ubicacion.h"

#include <QCheckBox>
#include <QRadioButton>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using PaginaUi = QFrame *ControlesAsistente::*;

const PaginaUi kPaginas[] = {&ControlesAsistente::Pa_Datos1,   &ControlesAsistente::Pa_Datos2,
                             &ControlesAsistente::Pa_Datos3,   &ControlesAsistente::Pa_Datos4,
                             &ControlesAsistente::Pa_Opciones, &ControlesAsistente::Pa_Periodos};

const QString kFaltaDomicilio = QStringLiteral(
    "El registro del sistema no continuará si no se captura Domicilio, Estado, País y Codigo Postal");
const QString kFaltaRfc = QStringLiteral("El registro del sistema no continuará si no se captura el RFC");
const QString kFinConteo = QStringLiteral(" Fin del proceso, datos actualizados ! ");
const QString kCancelar = QStringLiteral("¿Desea cancelar el proceso de instalación?");
const QString kSalir = QStringLiteral("¿Desea salir del proceso de instalación?");

// What the window shows after a press
struct Esperado {
    int paso;
    PaginaUi pagina;
    bool anterior;
    bool siguiente;
    const char *textoSiguiente;
    const char *textoCancelar;
    const char *titulo;           // nullptr: not checked (pages of other parts)
    const char *foco = nullptr;   // object name of the focused control, when it matters
};

struct Etapa {
    const char *accion;
    std::function<void()> hace;
    Esperado esperado;
};

class Flujos : public Conexion {
protected:
    // The control that has the focus in the window once an open list has closed and the events
    // are delivered (the offscreen platform leaves no window active after a popup, so the
    // window's own focus child is asked)
    QString FocoTrasLaLista()
    {
        QTest::qWait(20);
        QWidget *foco = registrar_->focusWidget();
        return foco ? foco->objectName() : QString();
    }
    void Pulsa(QAbstractButton *Boton) { QTest::mouseClick(Boton, Qt::LeftButton); }
    void Siguiente() { Pulsa(ui().BB_Siguiente); }
    void Anterior() { Pulsa(ui().BB_Anterior); }
    void Esc()
    {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key_Escape);
    }
    void Opcion(QRadioButton *Boton)
    {
        // On the round mark: the caption's click area is only as wide as its text
        QTest::mouseClick(Boton, Qt::LeftButton, {}, QPoint(8, Boton->height() / 2));
        ASSERT_TRUE(Boton->isChecked());
    }

    void Comprueba(const Esperado &E)
    {
        EXPECT_EQ(registrar_->Paso(), E.paso);
        // A page not made yet (periods, until first shown) is not visible either
        const ControlesAsistente controles = ui();
        for (PaginaUi p : kPaginas) {
            ASSERT_TRUE(controles.*p != nullptr || p != E.pagina);
            if (controles.*p) {
                EXPECT_EQ((controles.*p)->isVisible(), p == E.pagina) << (controles.*p)->objectName().toStdString();
            }
        }
        EXPECT_EQ(ui().BB_Anterior->isEnabled(), E.anterior);
        EXPECT_EQ(ui().BB_Siguiente->isEnabled(), E.siguiente);
        EXPECT_EQ(ui().BB_Siguiente->text(), QString::fromUtf8(E.textoSiguiente));
        EXPECT_EQ(ui().BB_Cancelar->text(), QString::fromUtf8(E.textoCancelar));
        if (E.titulo) {
            EXPECT_EQ(ui().Label1->text(), QString::fromUtf8(E.titulo));
        }
        if (E.foco) {
            QWidget *foco = QApplication::focusWidget();
            EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromLatin1(E.foco));
        }
    }

    void Recorre(const std::vector<Etapa> &Etapas)
    {
        for (const Etapa &e : Etapas) {
            SCOPED_TRACE(e.accion);
            e.hace();
            Comprueba(e.esperado);
            if (HasFatalFailure())
                return;
        }
    }

    // Rows of the campus record stored in module 0, read on a connection of its own
    static long long FilasDelPlantel(const prueba::BaseDePrueba &Base)
    {
        bd::Conexion c;
        c.abre(Base.parametros());
        bd::Consulta q(c, "SELECT COUNT(*) AS N FROM CONFIGURACION WHERE MODULO = 0");
        q.abre();
        return q.valor(0, "N").comoEntero();
    }

    // Every insert of a module-0 row fails from now on
    static void ImpideGrabar(const prueba::BaseDePrueba &Base)
    {
        bd::Conexion c;
        c.abre(Base.parametros());
        bd::Consulta(c, "CREATE EXCEPTION E_SIN_GRABAR 'grabacion impedida'").ejecuta();
        bd::Consulta(c,
                     "CREATE TRIGGER T_SIN_GRABAR FOR CONFIGURACION BEFORE INSERT AS "
                     "BEGIN IF (NEW.MODULO = 0) THEN EXCEPTION E_SIN_GRABAR; END")
            .ejecuta();
    }

    // The linear flow up to its end page
    void LlegaAlFinal()
    {
        Muestra();
        ConectaComo(Demo(), QStringLiteral("DEMO"));
        Siguiente();
        LlenaObligatorios();
        Siguiente();
        Siguiente();
        ASSERT_EQ(registrar_->Paso(), 5);
        ASSERT_TRUE(ui().Pa_Datos4->isVisible());
    }

    QByteArray ConfigMotor() const
    {
        QFile f(ArchivoConfigMotor());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

using P = ControlesAsistente;

TEST_F(Flujos, Lineal)
{
    Muestra();
    Recorre({
        {"al mostrarse",
         [] {},
         {1, &P::Pa_Datos1, false, false, "Siguiente", "Cancelar", "Directorio de datos del Plantel", "CB_DirDat"}},
        {"conectar y dejar el nombre",
         [&] { ConectaComo(Demo(), QStringLiteral("DEMO")); },
         {1, &P::Pa_Datos1, false, true, "Siguiente", "Cancelar", "Directorio de datos del Plantel", "BB_Siguiente"}},
        {"Siguiente",
         [&] { Siguiente(); },
         {2, &P::Pa_Datos2, true, true, "Siguiente", "Cancelar", "Registro de datos del Plantel", "Ed_Nombre1"}},
        {"Siguiente sin domicilio",
         [&] { Siguiente(); },
         {2, &P::Pa_Datos2, true, true, "Siguiente", "Cancelar", "Registro de datos del Plantel", "Ed_Domicilio"}},
        {"Siguiente con domicilio",
         [&] {
             LlenaObligatorios();
             ui().Ed_Registro1->clear();
             Siguiente();
         },
         {3, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación", "Ed_Lada"}},
        {"Siguiente sin RFC",
         [&] { Siguiente(); },
         {3, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación", "Ed_Registro1"}},
        {"Siguiente con RFC",
         [&] {
             ui().Ed_Registro1->setText(QStringLiteral("CDE850101AB1"));
             Siguiente();
         },
         {5, &P::Pa_Datos4, true, true, "&Terminar", "Cancelar", "La instalación ha finalizado"}},
        {"Anterior desde el final",
         [&] { Anterior(); },
         {3, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación"}},
        {"Siguiente otra vez",
         [&] { Siguiente(); },
         {5, &P::Pa_Datos4, true, true, "&Terminar", "Cancelar", "La instalación ha finalizado"}},
        {"Anterior", [&] { Anterior(); }, {3, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", nullptr}},
        {"Anterior",
         [&] { Anterior(); },
         {2, &P::Pa_Datos2, true, true, "Siguiente", "Cancelar", "Registro de datos del Plantel"}},
        {"Anterior a la conexión",
         [&] { Anterior(); },
         {1, &P::Pa_Datos1, false, false, "Siguiente", "Cancelar", "Directorio de datos del Plantel"}},
    });
    EXPECT_EQ(Textos(), (std::vector<QString>{kFaltaDomicilio, kFaltaRfc}));
    // Moving between pages never saves
    EXPECT_EQ(FilasDelPlantel(*base_), 0);
    EXPECT_TRUE(registrar_->isVisible());
}

TEST_F(Flujos, RegistroIlegibleNoPasaALasPaginasDelPlantel)
{
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    MensajePer();   // the application's error handler shows the failed read
    Dm_Sistema->DB_Datos.cierra();
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 1);
    EXPECT_TRUE(ui().Pa_Datos1->isVisible());
    EXPECT_FALSE(ui().Pa_Datos2->isVisible());
}

TEST_F(Flujos, Conteo)
{
    const auto conteo = OtraBase("S");
    Muestra();
    Recorre({
        {"al mostrarse",
         [] {},
         {1, &P::Pa_Datos1, false, false, "Siguiente", "Cancelar", "Directorio de datos del Plantel"}},
        {"conectar y dejar el nombre",
         [&] { ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO")); },
         {1, &P::Pa_Datos1, false, true, "Siguiente", "Cancelar", "Directorio de datos del Plantel"}},
        {"Esc en la conexión no hace nada",
         [&] { Esc(); },
         {1, &P::Pa_Datos1, false, true, "Siguiente", "Cancelar", "Directorio de datos del Plantel"}},
        {"Siguiente",
         [&] { Siguiente(); },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"Datos de Instalación",
         [&] {
             Opcion(ui().RB_Opcion0);
             Siguiente();
         },
         {3, &P::Pa_Datos2, false, true, "Siguiente", "Cancelar", "Registro de datos del Plantel", "Ed_Nombre1"}},
        {"Siguiente",
         [&] { Siguiente(); },
         {4, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación", "Ed_Lada"}},
        {"Anterior",
         [&] { Anterior(); },
         {3, &P::Pa_Datos2, false, true, "Siguiente", "Cancelar", "Registro de datos del Plantel"}},
        {"Siguiente", [&] { Siguiente(); }, {4, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", nullptr}},
        // The empty field is on the campus page: back to it, the focus on that field
        {"Siguiente sin municipio: vuelve al campo vacío",
         [&] {
             LlenaObligatorios();
             ui().Ed_Municipio->clear();
             Siguiente();
         },
         {3, &P::Pa_Datos2, false, true, "Siguiente", "Cancelar", "Registro de datos del Plantel", "Ed_Municipio"}},
        {"Siguiente con domicilio: guarda y vuelve",
         [&] {
             LlenaObligatorios();
             Siguiente();
             Siguiente();
         },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"Salir respondido que no",
         [&] {
             guion_.Responde(7);
             Pulsa(ui().BB_Cancelar);
         },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"Definir periodos",
         [&] {
             Opcion(ui().RB_Opcion1);
             Siguiente();
         },
         {6, &P::Pa_Periodos, false, true, "&Terminar", "Cancelar", nullptr}},
        {"Terminar en periodos vuelve",
         [&] { Siguiente(); },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"Reporte de Estado se queda",
         [&] {
             Opcion(ui().RB_Opcion2);
             Siguiente();
         },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"Datos de Instalación",
         [&] {
             Opcion(ui().RB_Opcion0);
             Siguiente();
         },
         {3, &P::Pa_Datos2, false, true, "Siguiente", "Cancelar", nullptr}},
        {"Cancelar vuelve sin preguntar",
         [&] { Pulsa(ui().BB_Cancelar); },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"a contacto",
         [&] {
             Opcion(ui().RB_Opcion0);
             Siguiente();
             Siguiente();
         },
         {4, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", nullptr}},
        {"Esc vuelve sin preguntar",
         [&] { Esc(); },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
        {"a periodos",
         [&] {
             Opcion(ui().RB_Opcion1);
             Siguiente();
         },
         {6, &P::Pa_Periodos, false, true, "&Terminar", "Cancelar", nullptr}},
        {"Esc en periodos vuelve",
         [&] { Esc(); },
         {2, &P::Pa_Opciones, false, true, "Siguiente", "Salir", "Opciones de configuración"}},
    });
    EXPECT_EQ(ui().Ed_Nombre_3->text(), QStringLiteral("COLEGIO DEMOSTRACION"));
    // The program folder has no REPORTES: "Reporte de Estado" says so and stays
    const QString sinPlantilla = QStringLiteral("No se encontro el Archivo \"REP_ESTADO_RINS.QR2\" en la carpeta de "
                                                "reportes del sistema");
    EXPECT_EQ(Textos(), (std::vector<QString>{kFaltaDomicilio, kFinConteo, kSalir, sinPlantilla}));
    EXPECT_GT(FilasDelPlantel(*conteo), 0);
    EXPECT_EQ(FilasDelPlantel(*base_), 0);

    // "Salir" answered yes: the window closes
    guion_.Responde(6);
    Esc();
    EXPECT_EQ(Textos().back(), kSalir);
    EXPECT_FALSE(registrar_->isVisible());
}

TEST_F(Flujos, EscEnElFlujoLinealPreguntaYCierraConSi)
{
    Muestra();
    guion_.Responde(7);
    Esc();
    EXPECT_TRUE(registrar_->isVisible());
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 2);
    guion_.Responde(6);
    Esc();
    ASSERT_EQ(guion_.Preguntas().size(), 2u);
    for (const Pregunta &p : guion_.Preguntas()) {
        EXPECT_EQ(p.De, Pregunta::Dialogo::Confirme);
        EXPECT_EQ(p.Texto, kCancelar);
    }
    EXPECT_FALSE(registrar_->isVisible());
    // Nothing is saved on cancelling
    EXPECT_EQ(FilasDelPlantel(*base_), 0);
}

// TZM_CONTEOALU is read at every press: a second connection to a database that says "S"
// switches the following presses to the counting flow.
TEST_F(Flujos, ConteoaluCambiaElFlujoTrasUnaSegundaConexion)
{
    const auto conteo = OtraBase("S");
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    // The linear flow fills the campus pages only when it enters them
    EXPECT_EQ(ui().Ed_Pais->text(), QString());
    guion_.Responde(7);
    Esc();
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_TRUE(ui().Pa_Datos2->isVisible());
    Anterior();
    ASSERT_EQ(registrar_->Paso(), 1);

    ui().Ed_Pais->clear();
    ui().Ed_AliasServer->clear();
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    EXPECT_EQ(Reg_Parametros.CONTEOALU, 'S');
    // The counting flow fills them on connecting
    EXPECT_EQ(ui().Ed_Pais->text(), QStringLiteral("MEXICO"));
    EXPECT_EQ(registrar_->Paso(), 1);
    Esc();   // no question at step 1 of the counting flow
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_TRUE(ui().Pa_Opciones->isVisible());
    EXPECT_EQ(ui().BB_Cancelar->text(), QStringLiteral("Salir"));
    guion_.Responde(7);
    Esc();
    EXPECT_EQ(Textos(), (std::vector<QString>{kCancelar, kSalir}));
    EXPECT_TRUE(registrar_->isVisible());
}

// Enter and Down move to the next tab stop, Up to the previous one, at the steps that allow it
TEST_F(Flujos, TeclasMuevenElFoco)
{
    struct Tecla {
        const char *desde;
        int tecla;
        const char *hasta;
    };
    const auto prueba = [&](const char *Donde, std::initializer_list<Tecla> Teclas) {
        for (const Tecla &t : Teclas) {
            SCOPED_TRACE(std::string(Donde) + ": " + t.desde + " " + std::to_string(t.tecla));
            auto *desde = registrar_->findChild<QWidget *>(QString::fromLatin1(t.desde));
            ASSERT_NE(desde, nullptr);
            desde->setFocus();
            ASSERT_TRUE(desde->hasFocus());
            QTest::keyClick(desde, static_cast<Qt::Key>(t.tecla));
            QWidget *foco = QApplication::focusWidget();
            EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromLatin1(t.hasta));
        }
    };
    Muestra();
    prueba("conexión",
           {
               {"CB_DirDat", Qt::Key_Return, "BB_Conectar"},
               {"CB_DirDat", Qt::Key_Enter, "BB_Conectar"},
               {"BB_Conectar", Qt::Key_Down, "Button1"},   // the server name is still disabled
               {"Button1", Qt::Key_Up, "BB_Conectar"},
               {"CB_DirDat", Qt::Key_Up, "BB_Cancelar"},   // around the window
               {"BB_Cancelar", Qt::Key_Down, "CB_DirDat"},
               {"CB_DirDat", Qt::Key_Left, "CB_DirDat"},
           });
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    prueba("conectado", {{"BB_Conectar", Qt::Key_Down, "Ed_AliasServer"}});
    Siguiente();
    prueba("plantel",
           {
               {"Ed_Nombre1", Qt::Key_Return, "Ed_Nombre2"},
               {"Ed_Nombre2", Qt::Key_Up, "Ed_Nombre1"},
               {"Ed_Estado", Qt::Key_Down, "Co_Pais"},
               // past the page's last and first fields: the buttons below, round the window
               {"Co_Pais", Qt::Key_Down, "BB_Anterior"},
               {"Ed_Nombre1", Qt::Key_Up, "BB_Cancelar"},
           });
    // An open list takes Enter for itself: the entry is picked and the focus stays
    ui().Co_Pais->setFocus();
    ui().Co_Pais->showPopup();
    QAbstractItemView *lista = ui().Co_Pais->view();
    lista->setCurrentIndex(lista->model()->index(6, 0));
    QTest::keyClick(lista, Qt::Key_Up);   // nor Up
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(ui().Co_Pais->currentIndex(), 5);
    EXPECT_TRUE(ui().Co_Pais->hasFocus());

    LlenaObligatorios();
    Siguiente();
    prueba("contacto",
           {
               {"Ed_Lada", Qt::Key_Down, "Ed_Telefonos"},
               {"Ed_Fax", Qt::Key_Return, "Ed_Email"},
               {"Ed_Email", Qt::Key_Up, "Ed_Fax"},
               {"Ed_Registro3", Qt::Key_Down, "BB_RegimenFiscal"},
               {"Ed_Nombre_1", Qt::Key_Up, "BB_Cancelar"},
           });
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 5);
    prueba("fin",
           {
               {"BB_Anterior", Qt::Key_Down, "BB_Anterior"},
               {"BB_Anterior", Qt::Key_Return, "BB_Anterior"},
               {"BB_Siguiente", Qt::Key_Up, "BB_Anterior"},
           });
    EXPECT_EQ(registrar_->Paso(), 5);
    EXPECT_TRUE(registrar_->isVisible());
}

// ---- The end of the linear flow ----

struct CasoFin {
    const char *nombre;
    bool marcado;       // "Ejecutar Tizamar XXI"
    bool conPrograma;   // a TzmXXI.Exe on the search path
    bool iniciado;
    bool cierra;
};

const CasoFin kCasosFin[] = {
    {"MarcadoIniciaElPrograma", true, true, true, true},
    {"SinMarcarNoIniciaNada", false, true, false, true},
    {"ProgramaQueNoSePuedeIniciarSeAvisaYLaVentanaSigue", true, false, false, false},
};

class FinDelAsistente : public Flujos, public ::testing::WithParamInterface<CasoFin> {};

TEST_P(FinDelAsistente, GuardaAjustaElMotorYTermina)
{
    const CasoFin &caso = GetParam();
    const QString bin = carpeta_.filePath(QStringLiteral("bin"));
    const QString marca = carpeta_.filePath(QStringLiteral("iniciado"));
    ASSERT_TRUE(QDir().mkpath(bin));
    if (caso.conPrograma) {
        // A stand-in for the suite's main program
        QFile programa(QDir(bin).filePath(QStringLiteral("TzmXXI.Exe")));
        ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
        programa.write("#!/bin/sh\n: > '" + marca.toLocal8Bit() + "'\n");
        programa.close();
        programa.setPermissions(programa.permissions() | QFileDevice::ExeOwner);
    }
    Entorno("PATH", bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    LlegaAlFinal();
    ui().Ch_TzmXXI->setChecked(caso.marcado);
    if (!caso.conPrograma)
        guion_.Responde(1);
    Siguiente();

    if (caso.iniciado) {
        EXPECT_TRUE(Espera([&] { return QFileInfo::exists(marca); }));
    } else {
        QTest::qWait(300);
        EXPECT_FALSE(QFileInfo::exists(marca));
    }
    EXPECT_EQ(registrar_->isVisible(), !caso.cierra);
    EXPECT_EQ(registrar_->Paso(), 5);
    if (caso.conPrograma) {
        EXPECT_TRUE(guion_.Preguntas().empty());
    } else {
        ASSERT_EQ(guion_.Preguntas().size(), 1u);
        const QString texto = guion_.Preguntas()[0].Texto;
        // The program, and where it was looked for
        EXPECT_TRUE(texto.startsWith(QStringLiteral("No se puede iniciar la aplicación\r"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("\"TzmXXI.Exe\""))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(UbicacionArchivos().Suite)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("PATH"))) << texto.toStdString();
        EXPECT_EQ(guion_.Preguntas()[0].Titulo, QStringLiteral("Error"));
    }
    if (!caso.cierra) {
        // The end page and its step number, and buttons that work: "Anterior" goes back one
        // page, and "Terminar" with the box unticked ends the wizard
        Comprueba({5, &P::Pa_Datos4, true, true, "&Terminar", "Cancelar", "La instalación ha finalizado"});
        Anterior();
        Comprueba({3, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación"});
        Siguiente();
        Comprueba({5, &P::Pa_Datos4, true, true, "&Terminar", "Cancelar", "La instalación ha finalizado"});
        ui().Ch_TzmXXI->setChecked(false);
        Siguiente();
        EXPECT_FALSE(registrar_->isVisible());
        EXPECT_EQ(guion_.Preguntas().size(), 1u);
    }
    // Saved, and the engine settings written, in every case
    EXPECT_GT(FilasDelPlantel(*base_), 0);
    const QByteArray config = ConfigMotor();
    EXPECT_TRUE(config.contains("BLOCK SIZE=16384")) << config.toStdString();
    const QByteArray compartido = EsDiscoFijo("") ? "LOCAL SHARE=True" : "LOCAL SHARE=False";
    EXPECT_TRUE(config.contains(compartido)) << config.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, FinDelAsistente, ::testing::ValuesIn(kCasosFin),
                         [](const ::testing::TestParamInfo<CasoFin> &i) { return std::string(i.param.nombre); });

TEST_F(Flujos, GrabacionFallidaAlTerminarSeQuedaEnLaPaginaFinal)
{
    ImpideGrabar(*base_);
    const QString marca = carpeta_.filePath(QStringLiteral("iniciado"));
    LlegaAlFinal();
    guion_.Responde(1);
    Siguiente();
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.startsWith(QStringLiteral("Error al grabar los datos ... ")));
    Comprueba({5, &P::Pa_Datos4, true, true, "&Terminar", "Cancelar", "La instalación ha finalizado"});
    EXPECT_TRUE(registrar_->isVisible());
    EXPECT_FALSE(ConfigMotor().contains("BLOCK SIZE=16384"));
    EXPECT_EQ(FilasDelPlantel(*base_), 0);
}

TEST_F(Flujos, GrabacionFallidaDelConteoSeQuedaEnContacto)
{
    const auto conteo = OtraBase("S");
    ImpideGrabar(*conteo);
    Muestra();
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    Siguiente();
    Siguiente();
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 4);
    LlenaObligatorios();
    Siguiente();
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.startsWith(QStringLiteral("Error al grabar los datos ... ")));
    Comprueba({4, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación"});
    EXPECT_FALSE(ConfigMotor().contains("BLOCK SIZE=16384"));
    EXPECT_EQ(FilasDelPlantel(*conteo), 0);
}

// An engine configuration this user cannot replace (a folder where the file should be stops
// root too) is reported before the campus data are saved, not after: nothing is stored and the
// page stays, in both flows
class MotorSinEscritura : public Flujos {
protected:
    void SetUp() override
    {
        Flujos::SetUp();
        ASSERT_TRUE(QDir().mkpath(ArchivoConfigMotor()));
    }

    void Revisa(const prueba::BaseDePrueba &Base)
    {
        ASSERT_EQ(guion_.Preguntas().size(), 1u);
        const QString texto = guion_.Preguntas()[0].Texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("No se puede escribir la configuración del motor de datos: ")
                                     + QDir::toNativeSeparators(ArchivoConfigMotor())))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("No se guardó nada."))) << texto.toStdString();
        EXPECT_EQ(FilasDelPlantel(Base), 0);
    }
};

TEST_F(MotorSinEscritura, AlTerminarSeAvisaAntesDeGuardar)
{
    LlegaAlFinal();
    guion_.Responde(1);
    Siguiente();
    Revisa(*base_);
    Comprueba({5, &P::Pa_Datos4, true, true, "&Terminar", "Cancelar", "La instalación ha finalizado"});
    EXPECT_TRUE(registrar_->isVisible());
}

TEST_F(MotorSinEscritura, EnElConteoSeAvisaAntesDeGuardar)
{
    const auto conteo = OtraBase("S");
    Muestra();
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    Siguiente();
    Siguiente();
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 4);
    LlenaObligatorios();
    guion_.Responde(1);
    Siguiente();
    Revisa(*conteo);
    Comprueba({4, &P::Pa_Datos3, true, true, "Siguiente", "Cancelar", "Datos de Instalación"});
}

// ---- Another database after the first ----

// Stored fields of a campus record, written as the wizard writes them
void GuardaRegistro(const prueba::BaseDePrueba &Base, const std::vector<std::pair<int, std::string>> &Filas)
{
    bd::Conexion c;
    c.abre(Base.parametros());
    for (const auto &[numero, texto] : Filas) {
        bd::Consulta q(c, "INSERT INTO CONFIGURACION VALUES (0, 0, :N, '', :V)");
        q.asigna("N", numero);
        q.asigna("V", texto.empty() ? texto : ScrambleValue(texto));
        q.ejecuta();
    }
}

std::string Guardado(const prueba::BaseDePrueba &Base, int Numero)
{
    bd::Conexion c;
    c.abre(Base.parametros());
    bd::Consulta q(c, "SELECT VALOR FROM CONFIGURACION WHERE MODULO = 0 AND NUMEROPARAMETRO = :N");
    q.asigna("N", Numero);
    q.abre();
    if (q.numFilas() == 0)
        return "(sin fila)";
    return UnscrambleValue(QuitaBlancosDer(q.valor(0, "VALOR").comoTexto()));
}

// A campus without a row for a field shows it empty, not with the value of the campus read
// before it; and finishing stores nothing of the other campus
TEST_F(Flujos, LosDatosDeUnPlantelNoPasanAOtraBase)
{
    GuardaRegistro(*base_,
                   {{1011, "COLEGIO UNO"},
                    {1040, "CENTRO"},
                    {1160, "DIRECTOR"},
                    {1301, "12"},
                    {1303, "FRENTE AL PARQUE"},
                    {1306, "ESPAÑA"},
                    {1307, "5"}});
    const auto conteo = OtraBase("S");
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 2);
    ASSERT_EQ(ui().Ed_Colonia->text(), QStringLiteral("CENTRO"));
    ASSERT_EQ(ui().Ed_NoExt->text(), QStringLiteral("12"));
    Anterior();
    ASSERT_EQ(registrar_->Paso(), 1);

    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    ASSERT_TRUE(dm_->Conectado());
    for (QLineEdit *e : {ui().Ed_Nombre1, ui().Ed_Colonia, ui().Ed_Puesto, ui().Ed_NoExt, ui().Ed_RefDom})
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
    EXPECT_EQ(ui().Ed_Pais->text(), QStringLiteral("MEXICO"));
    EXPECT_EQ(ui().Co_Pais->currentIndex(), 163);

    Siguiente();
    Opcion(ui().RB_Opcion0);
    Siguiente();
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 4);
    LlenaObligatorios();
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 2);
    EXPECT_EQ(Guardado(*conteo, 1040), "");
    EXPECT_EQ(Guardado(*conteo, 1160), "");
    EXPECT_EQ(Guardado(*conteo, 1303), "");
    EXPECT_EQ(Guardado(*conteo, 1306), "MEXICO");
    EXPECT_EQ(Guardado(*conteo, 1301), "");
    // The first campus keeps its record
    EXPECT_EQ(Guardado(*base_, 1040), "CENTRO");
}

// "Siguiente" leads only into the database the path box shows
TEST_F(Flujos, OtraRutaEnLaCajaPideConectarDeNuevo)
{
    EscribeCrudo(QByteArray::fromStdString(ScrambleValue("DEMO;" + base_->servidor()) + "\r\n"
                                           + ScrambleValue("OTRA;/datos/otra.fdb") + "\r\n"));
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    ASSERT_TRUE(ui().BB_Siguiente->isEnabled());

    const std::vector<std::pair<const char *, std::function<void()>>> cambios = {
        {"elegida de la lista", [&] { EligeRuta(1); }},
        {"escrita",
         [&] {
             ui().CB_DirDat->setFocus();
             QTest::keyClick(ui().CB_DirDat, Qt::Key_Backspace);
         }},
        {"escrita y vuelta a escribir",
         [&] {
             ui().CB_DirDat->setFocus();
             QTest::keyClick(ui().CB_DirDat, Qt::Key_Backspace);
             QTest::keyClicks(ui().CB_DirDat, Demo().right(1));
         }},
    };
    for (const auto &[como, cambia] : cambios) {
        SCOPED_TRACE(como);
        ui().CB_DirDat->setEditText(Demo());
        Conecta(Demo());
        QTest::keyClick(ui().Ed_AliasServer, Qt::Key_Tab);
        ASSERT_TRUE(ui().BB_Siguiente->isEnabled());
        cambia();
        EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
        // Leaving the server name does not offer it either
        ui().Ed_AliasServer->setFocus();
        QTest::keyClick(ui().Ed_AliasServer, Qt::Key_Tab);
        EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
        registrar_->BB_SiguienteClick();
        EXPECT_EQ(registrar_->Paso(), 1);
        EXPECT_TRUE(ui().Pa_Datos1->isVisible());
    }
    // "Conectar" again on the path shown leads on
    ConectaComo(Demo(), QString());
    EXPECT_TRUE(ui().BB_Siguiente->isEnabled());
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_TRUE(guion_.Preguntas().empty());
}

// ---- The close box asks what "Cancelar" asks ----

struct CasoCierre {
    const char *nombre;
    const char *conteo;     // TZM_CONTEOALU of the database
    int siguientes;         // presses of "Siguiente" after connecting
    int respuesta;          // to the question, if one is asked
    const char *pregunta;   // nullptr: no question
    bool cierra;
    int pasoFinal;
};

const CasoCierre kCasosCierre[] = {
    {"LinealAlConectarConNo", "N", 0, 7, "¿Desea cancelar el proceso de instalación?", false, 1},
    {"LinealEnElPlantelConNo", "N", 1, 7, "¿Desea cancelar el proceso de instalación?", false, 2},
    {"LinealEnElPlantelConSi", "N", 1, 6, "¿Desea cancelar el proceso de instalación?", true, 2},
    {"ConteoEnOpcionesConNo", "S", 1, 7, "¿Desea salir del proceso de instalación?", false, 2},
    {"ConteoEnOpcionesConSi", "S", 1, 6, "¿Desea salir del proceso de instalación?", true, 2},
    {"ConteoEnElPlantelVuelveAOpciones", "S", 2, 6, nullptr, false, 2},
    {"ConteoAlConectarPreguntaSiSale", "S", 0, 6, "¿Desea salir del proceso de instalación?", true, 1},
};

void PrintTo(const CasoCierre &Caso, std::ostream *Salida)
{
    *Salida << Caso.nombre;
}

class Cierre : public Flujos, public ::testing::WithParamInterface<CasoCierre> {};

TEST_P(Cierre, ComoCancelar)
{
    const CasoCierre &caso = GetParam();
    const auto base = OtraBase(caso.conteo);
    Muestra();
    ConectaComo(DeCp1252(base->servidor()), QStringLiteral("PLANTEL"));
    for (int i = 0; i < caso.siguientes; ++i)
        Siguiente();
    ui().Ed_Nombre1->setText(QStringLiteral("ESCRITO"));
    guion_.Responde(caso.respuesta);
    // What the window manager sends for the close box
    QCloseEvent cierre;
    QApplication::sendEvent(registrar_.get(), &cierre);
    if (caso.pregunta) {
        ASSERT_EQ(guion_.Preguntas().size(), 1u);
        EXPECT_EQ(guion_.Preguntas()[0].De, Pregunta::Dialogo::Confirme);
        EXPECT_EQ(guion_.Preguntas()[0].Texto, QString::fromUtf8(caso.pregunta));
    } else {
        EXPECT_TRUE(guion_.Preguntas().empty());
    }
    EXPECT_EQ(cierre.isAccepted(), caso.cierra);
    EXPECT_EQ(registrar_->Paso(), caso.pasoFinal);
    if (!caso.cierra) {
        EXPECT_EQ(ui().Ed_Nombre1->text(), QStringLiteral("ESCRITO"));
    }
    EXPECT_EQ(FilasDelPlantel(*base), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, Cierre, ::testing::ValuesIn(kCasosCierre),
                         [](const ::testing::TestParamInfo<CasoCierre> &i) { return std::string(i.param.nombre); });

// An open list is a window of its own; its keys still reach the window's key handling. The
// list is the last thing each test touches: the offscreen platform leaves no window active
// after a popup.
TEST_F(Flujos, EnterEnLaListaDeRutasAbiertaLlevaAConectar)
{
    EscribeCrudo(QByteArray::fromStdString(ScrambleValue("DEMO;" + base_->servidor()) + "\r\n"
                                           + ScrambleValue("OTRA;/datos/otra.fdb") + "\r\n"));
    Muestra();
    ui().CB_DirDat->setFocus();
    EligeRuta(0);
    EXPECT_EQ(FocoTrasLaLista(), QStringLiteral("BB_Conectar"));
    EXPECT_EQ(ui().CB_DirDat->currentText(), Demo());
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("DEMO"));
}

TEST_F(Flujos, EnterEnLaListaDePaisesAbiertaDelConteoPasaAlSiguiente)
{
    const auto conteo = OtraBase("S");
    Muestra();
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    Siguiente();
    Opcion(ui().RB_Opcion0);
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 3);
    ui().Co_Pais->setFocus();
    ui().Co_Pais->showPopup();
    QAbstractItemView *lista = ui().Co_Pais->view();
    lista->setCurrentIndex(lista->model()->index(4, 0));
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_NE(FocoTrasLaLista(), QStringLiteral("Co_Pais"));
    EXPECT_EQ(ui().Co_Pais->currentIndex(), 4);
    EXPECT_EQ(registrar_->Paso(), 3);
}

// The arrows move between the options as in any radio group; Enter still moves on
TEST_F(Flujos, FlechasEnLasOpciones)
{
    const auto conteo = OtraBase("S");
    Muestra();
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    Siguiente();
    ASSERT_TRUE(ui().Pa_Opciones->isVisible());
    ui().RB_Opcion0->setFocus();
    const struct {
        Qt::Key tecla;
        QRadioButton *P::*marcada;
    } pasos[] = {
        {Qt::Key_Down, &P::RB_Opcion1}, {Qt::Key_Down, &P::RB_Opcion2},  {Qt::Key_Up, &P::RB_Opcion1},
        {Qt::Key_Left, &P::RB_Opcion0}, {Qt::Key_Right, &P::RB_Opcion1},
    };
    for (const auto &paso : pasos) {
        SCOPED_TRACE(paso.tecla);
        QTest::keyClick(QApplication::focusWidget(), paso.tecla);
        QRadioButton *esperada = ui().*paso.marcada;
        EXPECT_TRUE(esperada->isChecked());
        EXPECT_TRUE(esperada->hasFocus());
    }
    EXPECT_EQ(registrar_->Paso(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(ui().RG_Opciones->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(ui().RB_Opcion1->isChecked());
}

// A glow button reached with the keyboard shows where the focus is: its edge changes clearly
// (the light frame the style draws by itself is hardly visible on the scheme's colours)
TEST_F(Flujos, UnBotonGlowConElFocoLoMuestra)
{
    Muestra();
    ui().CB_DirDat->setFocus();
    const QImage sinFoco = ui().BB_Conectar->grab().toImage();
    QTest::keyClick(ui().CB_DirDat, Qt::Key_Tab);
    ASSERT_TRUE(ui().BB_Conectar->hasFocus());
    const QImage conFoco = ui().BB_Conectar->grab().toImage();
    ASSERT_EQ(conFoco.size(), sinFoco.size());
    // Pixels of the outer two rows and columns whose brightness changed by a lot
    int marcados = 0;
    for (int y = 0; y < conFoco.height(); ++y)
        for (int x = 0; x < conFoco.width(); ++x) {
            const bool borde = x < 2 || y < 2 || x >= conFoco.width() - 2 || y >= conFoco.height() - 2;
            if (borde && std::abs(qGray(conFoco.pixel(x, y)) - qGray(sinFoco.pixel(x, y))) > 60)
                ++marcados;
        }
    EXPECT_GT(marcados, ui().BB_Conectar->width());
}

}   // namespace

// The periods page through its real controls on a real counting database: browse and edit
// modes, the list moves by every trigger, saving (NR from list order, one transaction, a save
// made to fail half-way), cancelling, deleting, the key box's checks and limits.
#include "tests/wizard/Periodos.h"

#include "tests/support/Relevo.h"
#include "dialogs/EsperaBaseDatos.h"
#include "wizard/Generacion.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTime>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString kClaveEnBlanco = QStringLiteral("la clave del periodo esta en blanco ! ");
const QString kYaRegistrado = QStringLiteral("El periodo ya esta registrado !");
const QString kErrorActualizar = QStringLiteral("Error al actualizar el registro !");
const QString kErrorEliminar = QStringLiteral("Error al eliminar el registro !");
const QString kBorrar = QStringLiteral("¿Desea borrar el registro actual?");

QStringList Sin(QStringList Todos, const QStringList &Quitar)
{
    for (const QString &q : Quitar)
        Todos.removeAll(q);
    return Todos;
}

}   // namespace

using Periodos = PaginaPeriodos;

// The page's controls look as the window's own controls of the same kinds, whether the page
// was made before the window took the scheme or after it (the grey boxes keep the system's face)
namespace {
void ComoLosDeLaVentana(const ControlesAsistente &V, const ControlesPeriodos &P)
{
    ASSERT_FALSE(V.BB_Conectar->styleSheet().isEmpty());
    const auto comoEn = [](QWidget *Nuevo, QWidget *Modelo, QPalette::ColorRole Rol) {
        SCOPED_TRACE(Nuevo->objectName().toStdString());
        EXPECT_EQ(Nuevo->styleSheet(), Modelo->styleSheet());
        EXPECT_EQ(Nuevo->font().family(), Modelo->font().family());
        EXPECT_EQ(Nuevo->font().pointSize(), Modelo->font().pointSize());
        EXPECT_EQ(Nuevo->palette().color(QPalette::Active, Rol), Modelo->palette().color(QPalette::Active, Rol));
        EXPECT_EQ(Nuevo->palette().color(QPalette::Active, QPalette::Window),
                  Modelo->palette().color(QPalette::Active, QPalette::Window));
    };
    for (QWidget *boton : {static_cast<QWidget *>(P.BB_Grabar), static_cast<QWidget *>(P.BB_TodosDerecha)})
        comoEn(boton, V.BB_Conectar, QPalette::ButtonText);
    comoEn(P.La_PeriodoClave, V.Label3, QPalette::WindowText);
    comoEn(P.Ed_PeriodoClave, V.Ed_AliasServer, QPalette::Text);
    comoEn(P.LB_Ciclos, V.Ed_AliasServer, QPalette::Text);
    EXPECT_EQ(P.Ed_Status->palette().color(QPalette::Active, QPalette::Base),
              QApplication::palette().color(QPalette::Active, QPalette::Window));
    EXPECT_NE(P.Ed_PeriodoClave->palette().color(QPalette::Active, QPalette::Base),
              P.Ed_Status->palette().color(QPalette::Active, QPalette::Base));
}
}   // namespace

// The wizard starts without the page and makes it once, the first time "Definir periodos"
// shows it: leaving it and coming back shows the same page
TEST_F(Conexion, LaPaginaDePeriodosHechaDespuesDeMostrarTomaElEsquema)
{
    const auto paginas = [this] { return registrar_->findChildren<TPa_Periodos *>(); };
    Muestra();
    EXPECT_TRUE(paginas().isEmpty());
    const auto conteo = OtraBase("S");
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    EXPECT_TRUE(paginas().isEmpty()) << "the options page does not make it";
    for (int vez = 0; vez < 2; ++vez) {
        ui().RB_Opcion1->setChecked(true);
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        ASSERT_EQ(registrar_->Paso(), 6);
        QTest::mouseClick(ui().BB_Cancelar, Qt::LeftButton);
        ASSERT_EQ(registrar_->Paso(), 2);
    }
    ASSERT_EQ(paginas().size(), 1);
    EXPECT_EQ(paginas().front()->objectName(), QStringLiteral("Pa_Periodos"));
    ComoLosDeLaVentana(ui(), ControlesPeriodos(*paginas().front()));
}

TEST_F(Conexion, LaPaginaDePeriodosHechaAntesDeMostrarTomaElEsquema)
{
    const auto conteo = OtraBase("S");
    dm_->DB_Datos.abre(conteo->parametros());
    registrar_->MuestraPaginaPeriodos();
    TPa_Periodos &pagina = BuscaPaginaPeriodos(*registrar_);
    Muestra();
    ComoLosDeLaVentana(ui(), ControlesPeriodos(pagina));
    dm_->DB_Datos.cierra();
}

// The page as "Definir periodos" shows it, and the enabled state of every control in both modes
TEST_F(Periodos, ModosDeLaPagina)
{
    EXPECT_EQ(ui().Label1->text(), QStringLiteral("Registro de periodos"));
    EXPECT_EQ(ui().Label2->text(), QStringLiteral("Registre la estructura de los periodos :"));
    EXPECT_TRUE(p().Ed_PeriodoClave->text().isEmpty());
    EXPECT_TRUE(p().Ed_Status->text().isEmpty());
    EXPECT_EQ(Lista(p().LB_Ciclos), TodosLosCiclos());
    EXPECT_TRUE(Lista(p().LB_Periodo).isEmpty());

    struct Caso {
        QWidget *control;
        bool consulta, agregando, modificando;
    };
    const std::vector<Caso> casos = {
        {p().Ed_PeriodoClave, false, true, false},  {p().Ed_PeriodoDescripcion, false, true, true},
        {p().LB_Ciclos, false, true, true},         {p().LB_Periodo, false, true, true},
        {p().BB_Derecha, false, true, true},        {p().BB_TodosDerecha, false, true, true},
        {p().BB_Izquierda, false, true, true},      {p().BB_TodosIzquierda, false, true, true},
        {p().BB_Grabar, false, true, true},         {p().BB_Cancel, false, true, true},
        {p().BB_Eliminar, true, false, false},      {p().BB_Agregar, true, false, false},
        {p().BB_Modificar, true, false, false},     {p().BB_Buscar, true, true, true},
        {p().BB_GenerarPeriodos, true, true, true}, {p().Ed_Status, false, false, false},
        {p().Ed_FechaStatus, false, false, false},  {p().Ed_HoraStatus, false, false, false},
    };
    auto revisa = [&](const char *modo, bool Caso::*campo) {
        for (const Caso &c : casos)
            EXPECT_EQ(c.control->isEnabled(), c.*campo) << modo << ": " << c.control->objectName().toStdString();
    };
    revisa("consulta", &Caso::consulta);
    Pulsa(p().BB_Agregar);
    revisa("agregando", &Caso::agregando);
    EXPECT_EQ(QApplication::focusWidget(), p().Ed_PeriodoClave);
    Pulsa(p().BB_Cancel);
    revisa("consulta tras cancelar", &Caso::consulta);
    Pulsa(p().BB_Modificar);
    revisa("modificando", &Caso::modificando);
    EXPECT_EQ(QApplication::focusWidget(), p().Ed_PeriodoDescripcion);

    // Tab order of the page as designed
    const std::vector<QWidget *> orden = {p().Ed_PeriodoClave,   p().Ed_PeriodoDescripcion,
                                          p().LB_Ciclos,         p().LB_Periodo,
                                          p().BB_Agregar,        p().BB_Eliminar,
                                          p().BB_Modificar,      p().BB_Grabar,
                                          p().BB_Cancel,         p().BB_Buscar,
                                          p().BB_TodosDerecha,   p().BB_Derecha,
                                          p().BB_Izquierda,      p().BB_TodosIzquierda,
                                          p().BB_GenerarPeriodos};
    for (std::size_t i = 0; i + 1 < orden.size(); ++i)
        EXPECT_EQ(SiguienteEnTab(orden[i], orden), orden[i + 1]) << orden[i]->objectName().toStdString();
}

// A new period: status shown at once, capitals, cycles added by button, double click and drop,
// NR in the order added, the cycles leave the available list
TEST_F(Periodos, AltaGuardaLosCiclosEnElOrdenAgregado)
{
    Pulsa(p().BB_Agregar);
    // Before anything is saved
    EXPECT_EQ(p().Ed_Status->text(), QStringLiteral("MODIFICADO"));
    EXPECT_EQ(p().Ed_FechaStatus->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(p().Ed_HoraStatus->text().isEmpty());

    QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("p2019"));
    QTest::keyClick(p().Ed_PeriodoClave, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), p().Ed_PeriodoDescripcion);
    Teclea(p().Ed_PeriodoDescripcion, QStringLiteral("año escolar"));
    EXPECT_EQ(p().Ed_PeriodoClave->text(), QStringLiteral("P2019"));
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("AÑO ESCOLAR"));

    Selecciona(p().LB_Ciclos, QStringLiteral("2019-1"));
    Pulsa(p().BB_Derecha);
    const auto hallado = p().LB_Ciclos->findItems(QStringLiteral("2024-2"), Qt::MatchExactly).front();
    DobleClic(p().LB_Ciclos, p().LB_Ciclos->indexFromItem(hallado));
    Selecciona(p().LB_Ciclos, QStringLiteral("2021-3"));
    Suelta(p().LB_Periodo);
    const QStringList agregados = {QStringLiteral("2019-1"), QStringLiteral("2024-2"), QStringLiteral("2021-3")};
    EXPECT_EQ(Lista(p().LB_Periodo), agregados);
    EXPECT_EQ(Lista(p().LB_Ciclos), Sin(TodosLosCiclos(), agregados));

    Pulsa(p().BB_Grabar);
    EXPECT_TRUE(Textos().empty());
    EXPECT_EQ(Detalle("P2019"), (std::vector<std::string>{"1:2019-1", "2:2024-2", "3:2021-3"}));
    const auto leido = LeePeriodo(directa_, "P2019");
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->Descripcion, "A\xD1O ESCOLAR");
    EXPECT_EQ(leido->Status, 0);
    ASSERT_TRUE(leido->Fecha);
    EXPECT_EQ(TextoFechaPeriodo(*leido->Fecha), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(p().BB_Grabar->isEnabled());
    EXPECT_EQ(p().Ed_FechaStatus->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // Another new period does not offer them, nor does modifying another period
    Pulsa(p().BB_Agregar);
    EXPECT_EQ(Lista(p().LB_Ciclos), Sin(TodosLosCiclos(), agregados));
    GuardaPeriodo("OTRO", "OTRO", {"2018-1"});
    pagina().AbrePeriodo(QStringLiteral("OTRO"));
    pagina().ModoPeriodo(false);
    Pulsa(p().BB_Modificar);
    EXPECT_EQ(Lista(p().LB_Periodo), QStringList{QStringLiteral("2018-1")});
    EXPECT_EQ(Lista(p().LB_Ciclos), Sin(TodosLosCiclos(), agregados + QStringList{QStringLiteral("2018-1")}));
}

// Each entry of the lists holds its cycle; its text only shows it. A cycle whose text does not
// read back as the same cycle (a negative number: "-1-2") is stored as the cycle it is
TEST_F(Periodos, CadaEntradaGuardaSuCiclo)
{
    Sql("INSERT INTO DTZ010D1 (CICLO, SUBCICLO, CICLOA, SUBCICLOA) VALUES (-1, 2, -1, 2)");
    const QString texto = QString::fromStdString(TextoCiclo({-1, 2}));
    Pulsa(p().BB_Agregar);
    QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("NEGATIVO"));
    Selecciona(p().LB_Ciclos, texto);
    Pulsa(p().BB_Derecha);
    Selecciona(p().LB_Ciclos, QStringLiteral("2019-1"));
    Pulsa(p().BB_Derecha);
    Pulsa(p().BB_Grabar);
    EXPECT_TRUE(Textos().empty());
    EXPECT_EQ(Detalle("NEGATIVO"), (std::vector<std::string>{"1:-1-2", "2:2019-1"}));
    // Read back into the page: modified and saved again, the cycles stay the same
    Pulsa(p().BB_Modificar);
    EXPECT_EQ(Lista(p().LB_Periodo), (QStringList{texto, QStringLiteral("2019-1")}));
    EXPECT_FALSE(Lista(p().LB_Ciclos).contains(texto));
    Selecciona(p().LB_Periodo, QStringLiteral("2019-1"));
    Pulsa(p().BB_Izquierda);
    Pulsa(p().BB_Grabar);
    EXPECT_TRUE(Textos().empty());
    EXPECT_EQ(Detalle("NEGATIVO"), std::vector<std::string>{"1:-1-2"});
}

// Modifying: removing a cycle and saving frees it; cancelling instead leaves the period as stored
TEST_F(Periodos, ModificarQuitarCicloYGuardarOCancelar)
{
    GuardaPeriodo("A", "PRIMERO", {"2021-1", "2021-2", "2023-1"});
    const std::string antes = Fila("A");
    for (const bool guarda : {false, true}) {
        SCOPED_TRACE(guarda ? "guardar" : "cancelar");
        pagina().AbrePeriodo(QStringLiteral("A"));
        pagina().ModoPeriodo(false);
        Pulsa(p().BB_Modificar);
        EXPECT_FALSE(p().Ed_PeriodoClave->isEnabled());
        Selecciona(p().LB_Periodo, QStringLiteral("2021-2"));
        DobleClic(p().LB_Periodo, p().LB_Periodo->currentIndex());
        EXPECT_EQ(Lista(p().LB_Ciclos).last(), QStringLiteral("2021-2")) << "moved entries go to the end";
        p().Ed_PeriodoDescripcion->setText(QStringLiteral("CAMBIADO"));
        Pulsa(guarda ? p().BB_Grabar : p().BB_Cancel);
        if (guarda) {
            EXPECT_EQ(Detalle("A"), (std::vector<std::string>{"1:2021-1", "2:2023-1"}));
            EXPECT_EQ(Fila("A").substr(0, 11), "A|CAMBIADO|");
            Pulsa(p().BB_Agregar);
            EXPECT_TRUE(Lista(p().LB_Ciclos).contains(QStringLiteral("2021-2")));
        } else {
            EXPECT_EQ(Detalle("A"), (std::vector<std::string>{"1:2021-1", "2:2021-2", "3:2023-1"}));
            EXPECT_EQ(Fila("A"), antes);
            EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("PRIMERO"));
            EXPECT_EQ(Lista(p().LB_Periodo),
                      (QStringList{QStringLiteral("2021-1"), QStringLiteral("2021-2"), QStringLiteral("2023-1")}));
            EXPECT_FALSE(Lista(p().LB_Ciclos).contains(QStringLiteral("2021-2")));
        }
    }
}

// Keys: an empty one is refused with the message; blanks are a key; a period may have no cycles;
// the boxes take no more than the columns hold, so the longest key and description are stored whole
TEST_F(Periodos, ClavesVaciasEnBlancoYLargas)
{
    struct Caso {
        const char *nombre;
        QString clave;
        QString descripcion;
        bool guarda;
        std::string claveGuardada;
    };
    const QString larga = QString(25, QLatin1Char('K'));
    const QString descripcionLarga = QString(70, QLatin1Char('D'));
    const std::vector<Caso> casos = {
        {"vacía", QString(), QStringLiteral("X"), false, ""},
        {"blancos", QStringLiteral("   "), QStringLiteral("EN BLANCO"), true, "   "},
        {"larga", larga, descripcionLarga, true, std::string(20, 'K')},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::size_t mensajes = Textos().size();
        Pulsa(p().BB_Agregar);
        QTest::keyClicks(p().Ed_PeriodoClave, c.clave);
        QTest::keyClicks(p().Ed_PeriodoDescripcion, c.descripcion);
        Pulsa(p().BB_Grabar);
        if (!c.guarda) {
            ASSERT_EQ(Textos().size(), mensajes + 1);
            EXPECT_EQ(Textos().back(), kClaveEnBlanco);
            EXPECT_EQ(QApplication::focusWidget(), p().Ed_PeriodoClave);
            EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "the mode stays";
            Pulsa(p().BB_Cancel);
            continue;
        }
        EXPECT_EQ(Textos().size(), mensajes);
        const auto leido = LeePeriodo(directa_, c.claveGuardada);
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->Descripcion, ACp1252(c.descripcion.left(60)));
        EXPECT_TRUE(Detalle(c.claveGuardada).empty()) << "a period without cycles has no detail rows";
        EXPECT_EQ(p().Ed_PeriodoClave->text(), DeCp1252(c.claveGuardada));
    }
    EXPECT_EQ(p().Ed_PeriodoClave->maxLength(), 20);
    EXPECT_EQ(p().Ed_PeriodoDescripcion->maxLength(), 60);
}

// A key typed with blanks around it is the key without them, for the duplicate check and the
// save: " 2018-1" is not stored beside "2018-1" (both would print as 2018-1)
TEST_F(Periodos, ClaveConBlancosAlrededor)
{
    GuardaPeriodo("2018-1", "EXISTENTE");
    struct Caso {
        const char *nombre;
        QString escrita;
        bool duplicada;
        std::string guardada;
    };
    const std::vector<Caso> casos = {
        {"blanco delante de una existente", QStringLiteral(" 2018-1"), true, ""},
        {"blancos detrás de una existente", QStringLiteral("2018-1  "), true, ""},
        {"nueva con blancos", QStringLiteral("  NUEVA 1 "), false, "NUEVA 1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pulsa(p().BB_Agregar);
        QTest::keyClicks(p().Ed_PeriodoClave, c.escrita);
        const std::size_t antes = Textos().size();
        QTest::keyClick(p().Ed_PeriodoClave, Qt::Key_Tab);
        if (c.duplicada) {
            ASSERT_EQ(Textos().size(), antes + 1);
            EXPECT_EQ(Textos().back(), kYaRegistrado);
            Pulsa(p().BB_Cancel);
            continue;
        }
        EXPECT_EQ(Textos().size(), antes);
        EXPECT_EQ(p().Ed_PeriodoClave->text(), DeCp1252(c.guardada)) << "the box shows the key that is stored";
        Pulsa(p().BB_Grabar);
        EXPECT_EQ(Textos().size(), antes);
        EXPECT_FALSE(Fila(c.guardada).empty());
    }
    bd::Consulta q(directa_, "SELECT COUNT(*) AS N FROM PERIODOSCONTEO WHERE CLAVE STARTING WITH ' '");
    q.abre();
    EXPECT_EQ(q.valor(0, "N").comoEntero(), 0) << "no key with a leading blank";
}

// Stored, but reading the period back fails: the save's own message, and the page in browse
// mode (not left in edit mode under the engine's raw error)
TEST_F(Periodos, RecargaFallidaTrasGrabarVuelveAConsulta)
{
    // Reading a period's cycles fails from now on (the page has not read any yet)
    Sql("CREATE EXCEPTION E_PRUEBA_RECARGA 'recarga rechazada por la prueba'");
    Sql("ALTER PROCEDURE PERIODOSCONTEO_DET_ABRIR (P_PERIODO VARCHAR(20)) "
        "RETURNS (PERIODO VARCHAR(20), NR INTEGER, CICLO INTEGER, SUBCICLO INTEGER) AS BEGIN "
        "EXCEPTION E_PRUEBA_RECARGA; END");
    Pulsa(p().BB_Agregar);
    QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("RECARGA"));
    Selecciona(p().LB_Ciclos, QStringLiteral("2025-1"));
    Pulsa(p().BB_Derecha);
    Pulsa(p().BB_Grabar);
    EXPECT_EQ(Textos(), std::vector<QString>{kErrorActualizar});
    EXPECT_FALSE(p().BB_Grabar->isEnabled()) << "browse mode";
    EXPECT_TRUE(p().BB_Modificar->isEnabled());
    EXPECT_EQ(Detalle("RECARGA"), std::vector<std::string>{"1:2025-1"}) << "the save itself was kept";
}

// The close box while a period is being added: the edit is not thrown away without the
// question of "Salir"; "No" keeps the page as it was, "Si" closes. In browse mode the close
// box returns to the options page, as "Cancelar" does, without a question.
TEST_F(Periodos, CierreDeVentanaConUnPeriodoEnEdicion)
{
    const QString salir = QStringLiteral("¿Desea salir del proceso de instalación?");
    Pulsa(p().BB_Agregar);
    QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("A MEDIAS"));
    guion_.Responde(7);
    QCloseEvent cierre;
    QApplication::sendEvent(registrar_.get(), &cierre);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(guion_.Preguntas()[0].De, Pregunta::Dialogo::Confirme);
    EXPECT_EQ(guion_.Preguntas()[0].Texto, salir);
    EXPECT_FALSE(cierre.isAccepted());
    EXPECT_EQ(registrar_->Paso(), 6);
    EXPECT_TRUE(pagina().isVisible());
    EXPECT_EQ(p().Ed_PeriodoClave->text(), QStringLiteral("A MEDIAS"));
    EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "still editing";

    guion_.Responde(6);
    QCloseEvent otra;
    QApplication::sendEvent(registrar_.get(), &otra);
    EXPECT_TRUE(otra.isAccepted());
    EXPECT_TRUE(Fila("A MEDIAS").empty()) << "nothing saved on the way out";
}

TEST_F(Periodos, CierreDeVentanaEnConsultaVuelveAOpciones)
{
    QCloseEvent cierre;
    QApplication::sendEvent(registrar_.get(), &cierre);
    EXPECT_TRUE(guion_.Preguntas().empty());
    EXPECT_FALSE(cierre.isAccepted());
    EXPECT_EQ(registrar_->Paso(), 2);
}

// Deleting: the question, "No" keeps everything, "Si" deletes and leaves the adding state with
// the period's cycles available again
TEST_F(Periodos, Eliminar)
{
    GuardaPeriodo("B", "BORRABLE", {"2020-1", "2020-2"});
    pagina().AbrePeriodo(QStringLiteral("B"));
    pagina().ModoPeriodo(false);

    guion_.Responde(7);
    Pulsa(p().BB_Eliminar);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(guion_.Preguntas()[0].Texto, kBorrar);
    EXPECT_EQ(guion_.Preguntas()[0].Titulo, QStringLiteral("Confirme"));
    EXPECT_EQ(guion_.Preguntas()[0].Tipo, 292);
    EXPECT_FALSE(Fila("B").empty());
    EXPECT_EQ(p().Ed_PeriodoClave->text(), QStringLiteral("B"));

    guion_.Responde(6);
    Pulsa(p().BB_Eliminar);
    EXPECT_TRUE(Fila("B").empty());
    EXPECT_TRUE(Detalle("B").empty());
    EXPECT_TRUE(p().Ed_PeriodoClave->text().isEmpty());
    EXPECT_TRUE(p().Ed_PeriodoDescripcion->text().isEmpty());
    EXPECT_TRUE(p().Ed_Status->text().isEmpty());
    EXPECT_TRUE(p().Ed_FechaStatus->text().isEmpty());
    EXPECT_TRUE(p().Ed_HoraStatus->text().isEmpty());
    EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "adding state";
    EXPECT_TRUE(p().Ed_PeriodoClave->isEnabled());
    EXPECT_EQ(Lista(p().LB_Ciclos), TodosLosCiclos());
}

// A drop performs the move of its target list, whatever was dragged and from where
TEST_F(Periodos, SoltarHaceElMovimientoDeLaListaDestino)
{
    struct Caso {
        const char *nombre;
        bool enPeriodo;           // drop target: LB_Periodo, else LB_Ciclos
        const char *selCiclos;    // selected entry of LB_Ciclos (nullptr: none)
        const char *selPeriodo;   // selected entry of LB_Periodo
        QStringList periodo;      // LB_Periodo afterwards
    };
    const QString a = QStringLiteral("2018-1"), b = QStringLiteral("2018-2");
    const std::vector<Caso> casos = {
        {"a periodo: agrega la selección de ciclos", true, "2025-3", "2018-1", {a, b, QStringLiteral("2025-3")}},
        {"a ciclos: quita la selección del periodo", false, "2025-3", "2018-1", {b}},
        {"a ciclos sin selección en periodo: nada", false, "2025-3", nullptr, {a, b}},
        {"a periodo sin selección en ciclos: nada", true, nullptr, "2018-2", {a, b}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pulsa(p().BB_Agregar);
        Selecciona(p().LB_Ciclos, a);
        Pulsa(p().BB_Derecha);
        Selecciona(p().LB_Ciclos, b);
        Pulsa(p().BB_Derecha);
        if (c.selCiclos)
            Selecciona(p().LB_Ciclos, QString::fromLatin1(c.selCiclos));
        if (c.selPeriodo)
            Selecciona(p().LB_Periodo, QString::fromLatin1(c.selPeriodo));
        Suelta(c.enPeriodo ? p().LB_Periodo : p().LB_Ciclos);
        EXPECT_EQ(Lista(p().LB_Periodo), c.periodo);
        EXPECT_EQ(Lista(p().LB_Ciclos).size() + Lista(p().LB_Periodo).size(), TodosLosCiclos().size())
            << "no entry lost or doubled";
        Pulsa(p().BB_Cancel);
    }
}

// A move by any trigger leaves the destination list's selection as it was and none in the
// source list
TEST_F(Periodos, MoverConservaLaSeleccionDelDestino)
{
    const QString enCiclos = QStringLiteral("2025-3"), enPeriodo = QStringLiteral("2018-2");
    const auto dobleClicEn = [](QListWidget *L, const QString &Texto) {
        DobleClic(L, L->indexFromItem(L->findItems(Texto, Qt::MatchExactly).front()));
    };
    struct Caso {
        const char *nombre;
        bool haciaPeriodo;   // the move's destination: LB_Periodo, else LB_Ciclos
        std::function<void()> mueve;
    };
    const std::vector<Caso> casos = {
        {"Agregar", true, [&] { Pulsa(p().BB_Derecha); }},
        {"doble clic en ciclos", true, [&] { dobleClicEn(p().LB_Ciclos, enCiclos); }},
        {"soltar en periodo", true, [&] { Suelta(p().LB_Periodo); }},
        {"Agregar todos", true, [&] { Pulsa(p().BB_TodosDerecha); }},
        {"Quitar", false, [&] { Pulsa(p().BB_Izquierda); }},
        {"doble clic en periodo", false, [&] { dobleClicEn(p().LB_Periodo, enPeriodo); }},
        {"soltar en ciclos", false, [&] { Suelta(p().LB_Ciclos); }},
        {"Quitar todos", false, [&] { Pulsa(p().BB_TodosIzquierda); }},
    };
    const auto seleccion = [](const QListWidget *L) {
        QStringList t;
        for (const QListWidgetItem *i : L->selectedItems())
            t << i->text();
        return t;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pulsa(p().BB_Agregar);
        for (const QString &ciclo : {QStringLiteral("2018-1"), enPeriodo}) {
            Selecciona(p().LB_Ciclos, ciclo);
            Pulsa(p().BB_Derecha);
        }
        Selecciona(p().LB_Ciclos, enCiclos);
        Selecciona(p().LB_Periodo, enPeriodo);
        c.mueve();
        QListWidget *destino = c.haciaPeriodo ? p().LB_Periodo : p().LB_Ciclos;
        QListWidget *origen = c.haciaPeriodo ? p().LB_Ciclos : p().LB_Periodo;
        const QString movido = c.haciaPeriodo ? enCiclos : enPeriodo;
        EXPECT_TRUE(Lista(destino).contains(movido));
        EXPECT_FALSE(Lista(origen).contains(movido));
        EXPECT_EQ(seleccion(destino), QStringList{c.haciaPeriodo ? enPeriodo : enCiclos});
        EXPECT_TRUE(seleccion(origen).isEmpty());
        Pulsa(p().BB_Cancel);
    }
}

// Add all / remove all keep list order; remove puts entries at the end of the available list
TEST_F(Periodos, MoverTodos)
{
    Pulsa(p().BB_Agregar);
    Pulsa(p().BB_TodosDerecha);
    EXPECT_TRUE(Lista(p().LB_Ciclos).isEmpty());
    EXPECT_EQ(Lista(p().LB_Periodo), TodosLosCiclos());
    EXPECT_EQ(QApplication::focusWidget(), p().LB_Periodo);
    Selecciona(p().LB_Periodo, QStringLiteral("2024-1"));
    Pulsa(p().BB_Izquierda);
    Pulsa(p().BB_TodosIzquierda);
    EXPECT_TRUE(Lista(p().LB_Periodo).isEmpty());
    EXPECT_EQ(Lista(p().LB_Ciclos),
              QStringList{QStringLiteral("2024-1")} + Sin(TodosLosCiclos(), {QStringLiteral("2024-1")}))
        << "2024-1 was removed first, then the rest in their order";
}

// Leaving the key box while adding checks for a duplicate, except towards Agregar or Cancel
TEST_F(Periodos, ClaveDuplicadaAlSalirDeLaCaja)
{
    GuardaPeriodo("DUP", "YA EXISTE");
    struct Caso {
        const char *nombre;
        std::function<void()> sale;
        bool mensaje;
    };
    const std::vector<Caso> casos = {
        {"Tab", [&] { QTest::keyClick(p().Ed_PeriodoClave, Qt::Key_Tab); }, true},
        {"Enter", [&] { QTest::keyClick(p().Ed_PeriodoClave, Qt::Key_Return); }, true},
        {"hacia Cancelar", [&] { p().BB_Cancel->setFocus(Qt::MouseFocusReason); }, false},
        {"hacia Agregar",
         [&] {
             p().BB_Agregar->setEnabled(true);
             p().BB_Agregar->setFocus(Qt::MouseFocusReason);
         },
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pulsa(p().BB_Agregar);
        QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("dup"));
        const std::size_t antes = Textos().size();
        c.sale();
        if (c.mensaje) {
            ASSERT_EQ(Textos().size(), antes + 1);
            EXPECT_EQ(Textos().back(), kYaRegistrado);
            EXPECT_EQ(QApplication::focusWidget(), p().Ed_PeriodoClave);
        } else {
            EXPECT_EQ(Textos().size(), antes);
        }
        pagina().ModoPeriodo(false);
    }
    // A new key passes; a modified period's key box is disabled and never checked
    Pulsa(p().BB_Agregar);
    QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("NUEVA"));
    const std::size_t antes = Textos().size();
    QTest::keyClick(p().Ed_PeriodoClave, Qt::Key_Tab);
    EXPECT_EQ(Textos().size(), antes);
}

// A save made to fail half-way (after the cycle rows, at the period row) leaves the stored
// period exactly as it was; the page keeps the unsaved values in edit mode, Cancel shows the
// stored ones
TEST_F(Periodos, GrabacionFallidaNoDejaNada)
{
    // Made before the procedures first run: their compiled form keeps the triggers of that moment
    Sql("CREATE EXCEPTION E_PRUEBA 'falla de prueba'");
    Sql("CREATE TABLE FALLA_BORRADO (N INTEGER)");
    Sql("CREATE TRIGGER T_PRUEBA FOR PERIODOSCONTEO BEFORE INSERT AS BEGIN "
        "IF (NEW.DESCRIPCION = 'FALLA') THEN EXCEPTION E_PRUEBA; END");
    Sql("CREATE TRIGGER T_PRUEBA2 FOR PERIODOSCONTEO_DET BEFORE DELETE AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM FALLA_BORRADO)) THEN EXCEPTION E_PRUEBA; END");
    GuardaPeriodo("F", "ORIGINAL", {"2022-1", "2022-2"});
    const std::string fila = Fila("F");
    const auto detalle = Detalle("F");

    pagina().AbrePeriodo(QStringLiteral("F"));
    pagina().ModoPeriodo(false);
    Pulsa(p().BB_Modificar);
    Selecciona(p().LB_Periodo, QStringLiteral("2022-1"));
    Pulsa(p().BB_Izquierda);
    Selecciona(p().LB_Ciclos, QStringLiteral("2025-1"));
    Pulsa(p().BB_Derecha);
    p().Ed_PeriodoDescripcion->setText(QStringLiteral("FALLA"));
    Pulsa(p().BB_Grabar);

    EXPECT_EQ(Textos(), std::vector<QString>{kErrorActualizar});
    EXPECT_EQ(Fila("F"), fila);
    EXPECT_EQ(Detalle("F"), detalle);
    // What was typed is not shown as stored: the page stays in edit mode with it
    EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "still in edit mode after a failed save";
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("FALLA"));
    Pulsa(p().BB_Cancel);
    EXPECT_FALSE(p().BB_Grabar->isEnabled()) << "browse mode after Cancel";
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("ORIGINAL"));
    EXPECT_EQ(Lista(p().LB_Periodo), (QStringList{QStringLiteral("2022-1"), QStringLiteral("2022-2")}));

    // The same for a delete made to fail after the period row went
    Sql("INSERT INTO FALLA_BORRADO VALUES (1)");
    guion_.Responde(6);
    Pulsa(p().BB_Eliminar);
    EXPECT_EQ(Textos().back(), kErrorEliminar);
    EXPECT_EQ(Fila("F"), fila);
    EXPECT_EQ(Detalle("F"), detalle);
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("ORIGINAL")) << "reloaded as stored";
}

// The server goes away while a period is being saved: the notice says the connection was
// lost, the page keeps what was typed in edit mode (never shown as stored) and nothing is
// stored; with the server back, "Grabar" again connects anew and stores it
TEST_F(Periodos, ServidorCaidoAlGrabarYDeVuelta)
{
    std::unique_ptr<prueba::Relevo> relevo(prueba::Relevo::AlServidorDePrueba());
    if (!relevo)
        GTEST_SKIP() << "solo contra el servidor de pruebas";
    // The wizard's connection goes through the relay from here on
    auto parametros = conteo_->parametros();
    parametros.servidor = relevo->destino(conteo_->archivo());
    dm_->DB_Datos.abre(parametros);
    GuardaPeriodo("R", "ORIGINAL", {"2022-1"});
    const std::string fila = Fila("R");
    const auto detalle = Detalle("R");

    pagina().AbrePeriodo(QStringLiteral("R"));
    pagina().ModoPeriodo(false);
    Pulsa(p().BB_Modificar);
    Selecciona(p().LB_Ciclos, QStringLiteral("2025-1"));
    Pulsa(p().BB_Derecha);
    p().Ed_PeriodoDescripcion->setText(QStringLiteral("NUEVA"));
    relevo->corta();
    Pulsa(p().BB_Grabar);

    EXPECT_EQ(Textos(), std::vector<QString>{kErrorActualizar + QLatin1Char('\r') + TextoConexionPerdida()});
    EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "still in edit mode";
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("NUEVA"));
    EXPECT_EQ(Lista(p().LB_Periodo), (QStringList{QStringLiteral("2022-1"), QStringLiteral("2025-1")}));
    EXPECT_EQ(Fila("R"), fila);
    EXPECT_EQ(Detalle("R"), detalle);
    EXPECT_EQ(registrar_->Paso(), 6);

    relevo->reanuda();
    Pulsa(p().BB_Grabar);
    EXPECT_EQ(Textos().size(), 1u) << Textos().back().toStdString();
    EXPECT_FALSE(p().BB_Grabar->isEnabled()) << "browse mode once stored";
    EXPECT_EQ(Detalle("R"), (std::vector<std::string>{"1:2022-1", "2:2025-1"}));
    EXPECT_NE(Fila("R").find("NUEVA"), std::string::npos) << Fila("R");
    dm_->DB_Datos.cierra();
}

// A server that stops answering in the middle of a save: after a moment the wait dialog offers
// "Cancelar", which ends the call (the connection is cut: the server does not hear the cancel
// either). The save is reported as failed, the page keeps what was typed, and the next attempt
// attaches again: refused within the attach's time limit while the server still answers
// nothing, stored once it answers
TEST_F(Periodos, EsperaConCancelarCuandoElServidorNoResponde)
{
    std::unique_ptr<prueba::Relevo> relevo(prueba::Relevo::AlServidorDePrueba());
    if (!relevo)
        GTEST_SKIP() << "solo contra el servidor de pruebas";
    auto parametros = conteo_->parametros();
    parametros.servidor = relevo->destino(conteo_->archivo());
    parametros.limiteConexion = 2;
    dm_->DB_Datos.abre(parametros);
    GuardaPeriodo("W", "ORIGINAL", {"2022-1"});
    const std::string fila = Fila("W");

    pagina().AbrePeriodo(QStringLiteral("W"));
    pagina().ModoPeriodo(false);
    Pulsa(p().BB_Modificar);
    Selecciona(p().LB_Ciclos, QStringLiteral("2025-1"));
    Pulsa(p().BB_Derecha);
    p().Ed_PeriodoDescripcion->setText(QStringLiteral("NUEVA"));

    EsperaBaseDatos espera;
    espera.AntesDelDialogo = std::chrono::milliseconds(300);
    espera.AntesDeCortar = std::chrono::milliseconds(300);
    bd::InstalaEspera(&espera);
    int dialogos = 0;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QStringLiteral("Fo_EsperaBaseDatos") || !w->isVisible())
                continue;
            auto *cancelar = w->findChild<QPushButton *>(QStringLiteral("Bt_Cancelar"));
            if (cancelar && cancelar->isEnabled()) {
                ++dialogos;
                QTest::mouseClick(cancelar, Qt::LeftButton);
            }
        }
    });
    mira.start(50);
    relevo->congela();
    QElapsedTimer reloj;
    reloj.start();
    Pulsa(p().BB_Grabar);
    EXPECT_GE(dialogos, 1);
    ASSERT_FALSE(Textos().empty());
    EXPECT_TRUE(Textos()[0].startsWith(kErrorActualizar)) << Textos()[0].toStdString();
    EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "still in edit mode";
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("NUEVA"));
    EXPECT_EQ(Fila("W"), fila);

    // Still answering nothing: the new attach gives up within its limit, nothing is stored
    const std::size_t avisos = Textos().size();
    Pulsa(p().BB_Grabar);
    EXPECT_GT(Textos().size(), avisos);
    EXPECT_TRUE(p().BB_Grabar->isEnabled()) << "still in edit mode";
    EXPECT_EQ(Fila("W"), fila);

    // Answering again
    relevo->corta();
    relevo->reanuda();
    Pulsa(p().BB_Grabar);
    mira.stop();
    bd::InstalaEspera(nullptr);
    EXPECT_FALSE(p().BB_Grabar->isEnabled()) << "browse mode once stored";
    EXPECT_EQ(Detalle("W"), (std::vector<std::string>{"1:2022-1", "2:2025-1"}));
    EXPECT_LT(reloj.elapsed(), 60000);
    dm_->DB_Datos.cierra();
}

// Another workstation puts a cycle in its period after this page listed the cycle as
// available: the database refuses the second period, the cycle stays in one period only
TEST_F(Periodos, UnCicloNoQuedaEnDosPeriodos)
{
    Pulsa(p().BB_Agregar);
    ASSERT_TRUE(Lista(p().LB_Ciclos).contains(QStringLiteral("2024-2")));
    GuardaPeriodo("DE LA OTRA", "OTRA ESTACION", {"2024-2"});

    p().Ed_PeriodoClave->setText(QStringLiteral("DE ESTA"));
    p().Ed_PeriodoDescripcion->setText(QStringLiteral("ESTA ESTACION"));
    Selecciona(p().LB_Ciclos, QStringLiteral("2024-2"));
    Pulsa(p().BB_Derecha);
    Selecciona(p().LB_Ciclos, QStringLiteral("2019-1"));
    Pulsa(p().BB_Derecha);
    Pulsa(p().BB_Grabar);

    // The notice, then which cycle and which period holds it
    EXPECT_EQ(
        Textos(),
        std::vector<QString>{kErrorActualizar + QStringLiteral("\rEl ciclo 2024-2 ya está en el periodo DE LA OTRA.")});
    EXPECT_EQ(Fila("DE ESTA"), "") << "nothing of the refused save remains";
    EXPECT_TRUE(Detalle("DE ESTA").empty());
    EXPECT_EQ(Detalle("DE LA OTRA"), std::vector<std::string>{"1:2024-2"});
    // The page shows what is stored: no such period, and the cycle no longer available
    EXPECT_TRUE(p().Ed_PeriodoClave->text().isEmpty());
    EXPECT_TRUE(Lista(p().LB_Periodo).isEmpty());
    EXPECT_FALSE(Lista(p().LB_Ciclos).contains(QStringLiteral("2024-2")));
    EXPECT_TRUE(Lista(p().LB_Ciclos).contains(QStringLiteral("2019-1")));

    // Written straight to the table, past the routines, the database refuses it as well
    EXPECT_THROW(Sql("INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) VALUES ('X', 1, 2024, 2)"),
                 bd::Error);
}

// Another station changes, deletes or adds the period after this page opened it (the two
// saves do not overlap): the page's save writes nothing, names what changed and shows what is
// stored; a save after that is accepted
TEST_F(Periodos, OtraEstacionGraboElPeriodoDespuesDeAbrirlo)
{
    const QString kCola = QStringLiteral("; no se guardó nada. Se muestra lo guardado.");
    struct Caso {
        const char *nombre;
        bool nuevo;                   // this page adds the period instead of modifying it
        std::function<void()> otra;   // what the other station does meanwhile
        QString mensaje;
        std::string fila;   // the stored row's start afterwards ("" none)
        std::vector<std::string> detalle;
    };
    const std::vector<Caso> casos = {
        {"modificado",
         false,
         [this] { GuardaPeriodo("A", "DE LA OTRA", {"2021-1"}); },
         QStringLiteral("Otra estación modificó el periodo A (descripción, ciclos) después de que usted lo abrió")
             + kCola,
         "A|DE LA OTRA|",
         {"1:2021-1"}},
        {"solo ciclos",
         false,
         [this] {
             GuardaPeriodo("A", "PRIMERO", {"2021-2", "2021-1"});
         },
         QStringLiteral("Otra estación modificó el periodo A (ciclos) después de que usted lo abrió") + kCola,
         "A|PRIMERO|",
         {"1:2021-2", "2:2021-1"}},
        {"eliminado",
         false,
         [this] {
             bd::Procedimiento sp(directa_);
             BorraPeriodo(directa_, sp, "A");
         },
         QStringLiteral("Otra estación eliminó el periodo A después de que usted lo abrió") + kCola,
         "",
         {}},
        {"registrado",
         true,
         [this] { GuardaPeriodo("A", "DE LA OTRA", {"2019-1"}); },
         QStringLiteral("Otra estación registró el periodo A mientras usted lo capturaba") + kCola,
         "A|DE LA OTRA|",
         {"1:2019-1"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM PERIODOSCONTEO_DET");
        Sql("DELETE FROM PERIODOSCONTEO");
        const auto antes = static_cast<std::ptrdiff_t>(Textos().size());
        const auto nuevos = [&] {
            const std::vector<QString> t = Textos();
            return std::vector<QString>(t.begin() + antes, t.end());
        };
        if (c.nuevo) {
            Pulsa(p().BB_Agregar);
            p().Ed_PeriodoClave->setText(QStringLiteral("A"));
            // Leaving the key box checks it while it is still free
            p().Ed_PeriodoDescripcion->setFocus();
        } else {
            GuardaPeriodo("A", "PRIMERO", {"2021-1", "2021-2"});
            pagina().AbrePeriodo(QStringLiteral("A"));
            pagina().ModoPeriodo(false);
            Pulsa(p().BB_Modificar);
        }
        c.otra();
        p().Ed_PeriodoDescripcion->setText(QStringLiteral("DE ESTA"));
        Selecciona(p().LB_Ciclos, QStringLiteral("2025-1"));
        Pulsa(p().BB_Derecha);
        Pulsa(p().BB_Grabar);

        EXPECT_EQ(nuevos(), std::vector<QString>{c.mensaje});
        EXPECT_EQ(Fila("A").substr(0, c.fila.size()), c.fila);
        if (c.fila.empty()) {
            EXPECT_EQ(Fila("A"), "");
        }
        EXPECT_EQ(Detalle("A"), c.detalle);
        EXPECT_FALSE(p().BB_Grabar->isEnabled()) << "browse mode";
        if (!c.fila.empty()) {
            EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), DeCp1252(c.fila.substr(2, c.fila.size() - 3)));
            QStringList ciclos;
            for (const std::string &d : c.detalle)
                ciclos << QString::fromStdString(d.substr(d.find(':') + 1));
            EXPECT_EQ(Lista(p().LB_Periodo), ciclos);
            // What is shown now is what this station read: its next save goes through
            Pulsa(p().BB_Modificar);
            p().Ed_PeriodoDescripcion->setText(QStringLiteral("DESPUES"));
            Pulsa(p().BB_Grabar);
            EXPECT_EQ(nuevos().size(), 1u);
            EXPECT_EQ(Fila("A").substr(0, 10), "A|DESPUES|");
        } else {
            EXPECT_TRUE(p().Ed_PeriodoClave->text().isEmpty());
        }
    }
}

// The lookup from the page: a picked row is loaded; closing without a pick reloads the key shown
TEST_F(Periodos, BuscarCargaElPeriodoElegido)
{
    GuardaPeriodo("AA", "PRIMERO", {"2018-1"});
    GuardaPeriodo("BB", "SEGUNDO", {"2019-1", "2019-2"});
    pagina().AbrePeriodo(QStringLiteral("AA"));
    pagina().ModoPeriodo(false);

    CuandoAparezca([](QWidget *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Ayuda de Periodos"));
        Fo_Ayuda->ui()->DBG_Ayuda->selectRow(1);
        Fo_Ayuda->ui()->DBG_Ayuda->setCurrentIndex(Fo_Ayuda->ui()->DBG_Ayuda->model()->index(1, 0));
        QTest::mouseClick(Fo_Ayuda->ui()->BB_Grabar, Qt::LeftButton);
    });
    Pulsa(p().BB_Buscar);
    EXPECT_EQ(p().Ed_PeriodoClave->text(), QStringLiteral("BB"));
    EXPECT_EQ(Lista(p().LB_Periodo), (QStringList{QStringLiteral("2019-1"), QStringLiteral("2019-2")}));
    EXPECT_FALSE(p().BB_Grabar->isEnabled());

    p().Ed_PeriodoDescripcion->setText(QStringLiteral("SIN GUARDAR"));
    CuandoAparezca([](QWidget *v) { v->close(); });
    Pulsa(p().BB_Buscar);
    EXPECT_EQ(p().Ed_PeriodoClave->text(), QStringLiteral("BB"));
    EXPECT_EQ(p().Ed_PeriodoDescripcion->text(), QStringLiteral("SEGUNDO"));
}

// A lookup that cannot run reaches the application's handler under "Error"; the page stays
TEST_F(Periodos, ErrorDeLaAyudaVaAlManejador)
{
    Sql("DROP PROCEDURE PERIODOSCONTEO_AYUDA2");
    Pulsa(p().BB_Buscar);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(guion_.Preguntas()[0].Titulo, QStringLiteral("Error"));
    EXPECT_TRUE(pagina().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The data unit alone: cycle texts both ways
TEST(CiclosDeTexto, IdaYVuelta)
{
    struct Caso {
        std::string texto;
        CicloEscolar ciclo;
    };
    const std::vector<Caso> casos = {
        {"2012-2", {2012, 2}}, {"2012-", {2012, 0}}, {"-3", {0, 3}},
        {"2012", {2012, 0}},   {"", {0, 0}},         {"2012-1-5", {2012, 1}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CicloDeTexto(c.texto), c.ciclo) << c.texto;
    EXPECT_EQ(TextoCiclo({2012, 2}), "2012-2");
}

// The database file deleted, renamed over or copied over (an older copy of itself) while the
// embedded engine holds it: the save stores nothing, says so, and the wizard returns to the
// connect step (before, every later save reported success and was lost)
TEST_F(Periodos, ArchivoReemplazadoOBorradoTrasConectar)
{
    if (prueba::BaseDePrueba::contraServidor())
        GTEST_SKIP() << "a server's file is not this machine's to look at";
    const QString cambiado = QStringLiteral("El archivo de la base de datos cambió o fue borrado después de "
                                            "conectarse; vuelva a conectar.");
    struct Caso {
        const char *nombre;
        // Does it to the connected file; Copia: a copy taken right after connecting
        std::function<void(const QString &Ruta, const QString &Copia)> cambia;
    };
    const std::vector<Caso> casos = {
        {"borrado", [](const QString &Ruta, const QString &) { ASSERT_TRUE(QFile::remove(Ruta)); }},
        {"renombrado encima",
         [](const QString &Ruta, const QString &Copia) {
             ASSERT_EQ(::rename(QFile::encodeName(Copia), QFile::encodeName(Ruta)), 0);
         }},
        {"copia anterior encima",
         [](const QString &Ruta, const QString &Copia) {
             QFile origen(Copia), destino(Ruta);
             ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
             ASSERT_TRUE(destino.open(QIODevice::WriteOnly | QIODevice::Truncate));   // as cp does: same inode
             destino.write(origen.readAll());
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto base = OtraBase("S");
        const QString ruta = QString::fromStdString(base->archivo());
        const QString copia = ruta + QStringLiteral(".copia");
        ASSERT_TRUE(QFile::copy(ruta, copia));
        // A new run of the wizard, connected to this file and on its periods page; one save goes through
        registrar_ = std::make_unique<TFo_Registrar>();
        Fo_Registrar = registrar_.get();
        DirAplicacion = ACp1252(carpeta_.path());
        Muestra();
        ConectaComo(ruta, QStringLiteral("CASO"));
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        ui().RB_Opcion1->setChecked(true);
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        ASSERT_EQ(registrar_->Paso(), 6);
        Pulsa(p().BB_Agregar);
        QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("ANTES"));
        Pulsa(p().BB_Grabar);
        const std::size_t antes = Textos().size();

        Pulsa(p().BB_Agregar);
        QTest::keyClicks(p().Ed_PeriodoClave, QStringLiteral("PERDIDO"));
        c.cambia(ruta, copia);
        Pulsa(p().BB_Grabar);
        ASSERT_EQ(Textos().size(), antes + 1);
        EXPECT_EQ(Textos().back(), cambiado);
        EXPECT_EQ(registrar_->Paso(), 1);
        EXPECT_TRUE(ui().Pa_Datos1->isVisible());
        EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
        EXPECT_FALSE(Dm_Sistema->DB_Datos.conectada());
        if (QFile::exists(ruta)) {
            bd::Conexion c2;
            auto parametros = base->parametros();
            c2.abre(parametros);
            EXPECT_TRUE(LeePeriodo(c2, "PERDIDO") == std::nullopt) << "nothing of the refused save";
            c2.cierra();
        }
    }
}

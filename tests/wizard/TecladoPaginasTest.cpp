// The connect, options, periods and end pages as a keyboard user and a screen reader meet them:
// what Qt's accessibility interface tells about every control of each page (a name and a role),
// and a period built and saved on the periods page with keys alone.
#include "tests/support/Accesibilidad.h"
#include "tests/wizard/Periodos.h"
#include "tests/wizard/SinRaton.h"

#include <QCheckBox>
#include <QPushButton>

#include <vector>

namespace {

// The name a screen reader announces for a control, with what it stands for
struct NombreEsperado {
    const char *objeto;
    const char *nombre;
};

// Names the tests expect, the picture buttons' among them (taken from the first line of their hint)
void RevisaNombres(QWidget *Pagina, std::initializer_list<NombreEsperado> Nombres)
{
    for (const NombreEsperado &n : Nombres)
        EXPECT_EQ(NombreAccesible(Pagina, QString::fromLatin1(n.objeto)), QString::fromUtf8(n.nombre)) << n.objeto;
}

void SinFaltas(QWidget *Pagina)
{
    ASSERT_NE(Pagina, nullptr);
    ASSERT_TRUE(Pagina->isVisible()) << Pagina->objectName().toStdString();
    EXPECT_EQ(FaltasDeAccesibilidad(Pagina), QStringList()) << Pagina->objectName().toStdString();
}

QString Foco()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// A key pressed where the focus is, as a user presses it
void Tecla(Qt::Key Codigo, Qt::KeyboardModifiers Modificadores = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Codigo, Modificadores);
}

void Escribe(const QString &Texto)
{
    QWidget *w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, Texto);
}

// Tab (or Shift+Tab) Veces, then the focus is on Destino
void Tabula(int Veces, const char *Destino, bool Atras = false)
{
    for (int i = 0; i < Veces; ++i)
        Tecla(Atras ? Qt::Key_Backtab : Qt::Key_Tab, Atras ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(Foco(), QString::fromLatin1(Destino));
}

// Tab until the focus is on Destino, at most once round the window
void TabulaHasta(const char *Destino)
{
    for (int i = 0; i < 40 && Foco() != QLatin1String(Destino); ++i)
        Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), QString::fromLatin1(Destino));
}

QString Actual(const QListWidget *Lista)
{
    const QListWidgetItem *item = Lista->currentItem();
    return item ? item->text() : QString();
}

}   // namespace

using PaginasAccesibles = Conexion;

// The connect page before and after a connection, the options page of the counting flow and the
// window's own buttons
TEST_F(PaginasAccesibles, ConexionYOpciones)
{
    const auto conteo = OtraBase("S");
    Muestra();
    SinFaltas(ui().Pa_Datos1);
    RevisaNombres(ui().Pa_Datos1,
                  {
                      {"CB_DirDat", "Directorio de datos del Plantel :"},
                      {"Button1", "Buscar el archivo de la base de datos"},
                      {"BB_Conectar", "Conectar"},
                      {"BB_Probar", "Probar"},
                      {"BB_Respaldar", "Respaldar"},
                      {"BB_Restaurar", "Restaurar"},
                      {"Ed_AliasServer", "Nombre del Servidor"},
                  });
    RevisaNombres(registrar_.get(),
                  {{"BB_Anterior", "Anterior"}, {"BB_Siguiente", "Siguiente"}, {"BB_Cancelar", "Cancelar"}});
    // The path box's own edit, which holds the focus while the path is typed, says what it is too
    QAccessibleInterface *edicion = QAccessible::queryAccessibleInterface(ui().CB_DirDat->lineEdit());
    ASSERT_NE(edicion, nullptr);
    EXPECT_EQ(edicion->text(QAccessible::Name), QStringLiteral("Directorio de datos del Plantel :"));
    ConectaComo(DeCp1252(conteo->servidor()), QStringLiteral("CONTEO"));
    ASSERT_TRUE(ui().Ed_AliasServer->isEnabled());
    SinFaltas(ui().Pa_Datos1);

    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    ASSERT_EQ(registrar_->Paso(), 2);
    SinFaltas(ui().Pa_Opciones);
    RevisaNombres(ui().Pa_Opciones,
                  {
                      {"RB_Opcion0", "Datos de Instalación"},
                      {"RB_Opcion1", "Definir periodos"},
                      {"RB_Opcion2", "Reporte de Estado"},
                      {"Ed_Nombre_3", "Nombre del Plantel"},
                  });
    RevisaNombres(registrar_.get(), {{"BB_Siguiente", "Siguiente"}, {"BB_Cancelar", "Salir"}});
}

// From the path to the periods page with keys alone: the path typed, Enter to "Conectar" and
// Space on it, the server name and Tab to "Siguiente", "Definir periodos" with Down
TEST_F(PaginasAccesibles, DeLaRutaALosPeriodosSoloConTeclas)
{
    const auto conteo = OtraBase("S");
    const SinRaton raton;
    Muestra();
    TabulaHasta("CB_DirDat");
    Escribe(DeCp1252(conteo->servidor()));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), QStringLiteral("BB_Conectar"));
    Tecla(Qt::Key_Space);
    ASSERT_TRUE(dm_->Conectado());
    ASSERT_EQ(Foco(), QStringLiteral("Ed_AliasServer"));
    Escribe(QStringLiteral("conteo"));
    // Leaving the box offers "Siguiente" and puts the focus on it
    Tabula(1, "BB_Siguiente");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(registrar_->Paso(), 2);

    TabulaHasta("RB_Opcion0");
    Tecla(Qt::Key_Down);
    ASSERT_TRUE(ui().RB_Opcion1->isChecked());
    TabulaHasta("BB_Siguiente");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(registrar_->Paso(), 6);
    EXPECT_TRUE(ui().Pa_Periodos->isVisible());
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("CONTEO"));
    EXPECT_TRUE(guion_.Preguntas().empty());
    EXPECT_EQ(raton.Eventos(), 0);
}

// The end page of the linear flow: named controls, and "Ejecutar Tizamar XXI" unchecked and
// "&Terminar" pressed with keys alone
TEST_F(PaginasAccesibles, FinSoloConTeclas)
{
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    LlenaObligatorios();
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    ASSERT_EQ(registrar_->Paso(), 5);
    SinFaltas(ui().Pa_Datos4);
    RevisaNombres(ui().Pa_Datos4, {{"Ch_TzmXXI", "Ejecutar Tizamar XXI"}});
    RevisaNombres(registrar_.get(), {{"BB_Siguiente", "Terminar"}});

    const SinRaton raton;
    TabulaHasta("Ch_TzmXXI");
    Tecla(Qt::Key_Space);
    EXPECT_FALSE(ui().Ch_TzmXXI->isChecked());
    TabulaHasta("BB_Siguiente");
    Tecla(Qt::Key_Space);
    EXPECT_FALSE(registrar_->isVisible());
    EXPECT_EQ(raton.Eventos(), 0);
}

using PeriodosAccesibles = PaginaPeriodos;

TEST_F(PeriodosAccesibles, EnConsultaYEnEdicion)
{
    QWidget *pag = &pagina();
    SinFaltas(pag);
    Pulsa(p().BB_Agregar);
    SinFaltas(pag);
    RevisaNombres(pag,
                  {
                      {"Ed_PeriodoClave", "Clave periodo"},
                      {"Ed_PeriodoDescripcion", "Descripción"},
                      {"LB_Ciclos", "Ciclos escolares disponibles"},
                      {"LB_Periodo", "Ciclos del periodo"},
                      {"Ed_Status", "Status"},
                      {"Ed_FechaStatus", "Fecha "},
                      {"Ed_HoraStatus", "Hora"},
                      // picture buttons: the first line of their hint
                      {"BB_TodosDerecha", "Agregar todos"},
                      {"BB_Derecha", "Agregar"},
                      {"BB_Izquierda", "Quitar"},
                      {"BB_TodosIzquierda", "Quitar todos"},
                      {"BB_Agregar", "Agregar"},
                      {"BB_Eliminar", "Eliminar"},
                      {"BB_Modificar", "Modificar"},
                      {"BB_Grabar", "Aceptar"},
                      {"BB_Cancel", "Cancelar"},
                      {"BB_Buscar", "Consulta"},
                      {"BB_GenerarPeriodos", "Generar periodos por ciclo admvo."},
                  });
}

// Tab from the key box through the page while adding: every move button is reached
TEST_F(PeriodosAccesibles, ElTabuladorLlegaALosBotonesDeMover)
{
    Pulsa(p().BB_Agregar);
    ASSERT_EQ(Foco(), QStringLiteral("Ed_PeriodoClave"));
    QStringList recorrido;
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        recorrido << Foco();
    }
    EXPECT_EQ(recorrido.mid(0, 10),
              (QStringList{"Ed_PeriodoDescripcion", "LB_Ciclos", "LB_Periodo", "BB_Grabar", "BB_Cancel", "BB_Buscar",
                           "BB_TodosDerecha", "BB_Derecha", "BB_Izquierda", "BB_TodosIzquierda"}))
        << recorrido.join(QLatin1Char(' ')).toStdString();
}

// A period built and saved with keys alone: entries moved with Enter and Space in both lists,
// the move buttons reached with Tab and pressed with Space, the cycles stored in the order added
TEST_F(PeriodosAccesibles, UnPeriodoSoloConTeclas)
{
    const SinRaton raton;
    TabulaHasta("BB_Agregar");
    Tecla(Qt::Key_Space);
    ASSERT_TRUE(pagina().Editando());
    ASSERT_EQ(Foco(), QStringLiteral("Ed_PeriodoClave"));
    Escribe(QStringLiteral("t2025"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), QStringLiteral("Ed_PeriodoDescripcion"));
    Escribe(QStringLiteral("con teclas"));
    Tabula(1, "LB_Ciclos");
    QListWidget *ciclos = p().LB_Ciclos;
    QListWidget *periodo = p().LB_Periodo;

    // The list takes the focus on its first entry, selected or not: Enter moves that one
    const QString a = Actual(ciclos);
    ASSERT_EQ(a, QStringLiteral("2025-3"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Lista(periodo), QStringList{a});
    EXPECT_FALSE(Lista(ciclos).contains(a));
    EXPECT_EQ(Foco(), QStringLiteral("LB_Ciclos"));
    // Down picks the next one; Space moves it
    Tecla(Qt::Key_Down);
    const QString b = Actual(ciclos);
    ASSERT_FALSE(b.isEmpty());
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Lista(periodo), (QStringList{a, b}));
    // The button "Agregar", six Tabs away in the page's order
    Tecla(Qt::Key_Down);
    const QString c = Actual(ciclos);
    ASSERT_FALSE(c.isEmpty());
    ASSERT_TRUE(ciclos->currentItem()->isSelected());
    Tabula(6, "BB_Derecha");
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Lista(periodo), (QStringList{a, b, c}));

    // Back to the period's list: Space takes its first entry out, at the end of the other list
    Tabula(5, "LB_Periodo", true);
    ASSERT_EQ(Actual(periodo), a);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Lista(periodo), (QStringList{b, c}));
    EXPECT_EQ(Lista(ciclos).constLast(), a);
    // "Quitar", reached with Tab, takes out the entry picked with Down
    Tecla(Qt::Key_Down);
    ASSERT_EQ(Actual(periodo), c);
    Tabula(6, "BB_Izquierda");
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Lista(periodo), QStringList{b});
    EXPECT_EQ(Lista(ciclos).constLast(), c);
    // And Enter on the last available entry puts it back
    Tabula(7, "LB_Ciclos", true);
    Tecla(Qt::Key_End);
    ASSERT_EQ(Actual(ciclos), c);
    Tecla(Qt::Key_Enter);
    EXPECT_EQ(Lista(periodo), (QStringList{b, c}));

    Tabula(2, "BB_Grabar");
    Tecla(Qt::Key_Space);
    EXPECT_FALSE(pagina().Editando());
    EXPECT_EQ(Detalle("T2025"), (std::vector<std::string>{"1:" + b.toStdString(), "2:" + c.toStdString()}));
    EXPECT_NE(Fila("T2025").find("CON TECLAS"), std::string::npos);
    EXPECT_TRUE(guion_.Preguntas().empty());
    EXPECT_EQ(raton.Eventos(), 0);
}

// The lookup dialog on a real counting database: paging by 18 with the moves of every button,
// searching, resuming the same table on the same page and row, another table rebuilding it,
// the window width, accepting and leaving; and the lookup procedures giving the same page
// whether they read it from the first match or back from the last.
#include "tests/wizard/Periodos.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace {

struct Estado {
    int regIni;
    QString primera, ultima;   // first and last key of the page shown
    bool first, prior, next, last;
};

class Ayuda : public PaginaPeriodos {
protected:
    // Periods K01..KNN; even ones are described "PERIODO PAR <100-i>", odd ones "... NON ..."
    void LlenaPeriodos(int N)
    {
        bd::Transaccion t(directa_);
        bd::Consulta q(directa_, "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS) VALUES (:C, :D, 0)");
        for (int i = 1; i <= N; ++i) {
            q.asigna("C", Clave(i));
            q.asigna("D", std::string(i % 2 ? "PERIODO NON " : "PERIODO PAR ") + std::to_string(100 - i));
            q.ejecuta();
        }
        t.confirma();
    }
    static std::string Clave(int I) { return (I < 10 ? "K0" : "K") + std::to_string(I); }

    TFo_Ayuda &A() { return *Fo_Ayuda; }
    QTableView *Rejilla() { return A().ui()->DBG_Ayuda; }

    Estado Ahora()
    {
        auto *m = Rejilla()->model();
        const int filas = m->rowCount();
        return {A().RegIni,
                filas ? m->index(0, 0).data().toString() : QString(),
                filas ? m->index(filas - 1, 0).data().toString() : QString(),
                A().ui()->BB_First->isEnabled(),
                A().ui()->BB_Prior->isEnabled(),
                A().ui()->BB_Next->isEnabled(),
                A().ui()->BB_Last->isEnabled()};
    }

    static void Igual(const Estado &E, const Estado &O, const std::string &Donde)
    {
        EXPECT_EQ(O.regIni, E.regIni) << Donde;
        EXPECT_EQ(O.primera, E.primera) << Donde;
        EXPECT_EQ(O.ultima, E.ultima) << Donde;
        EXPECT_EQ(O.first, E.first) << Donde << " BB_First";
        EXPECT_EQ(O.prior, E.prior) << Donde << " BB_Prior";
        EXPECT_EQ(O.next, E.next) << Donde << " BB_Next";
        EXPECT_EQ(O.last, E.last) << Donde << " BB_Last";
    }

    // Opens the lookup over the periods; Accion runs while it shows; gives the accepted key
    QString Abre(std::function<void()> Accion, const QString &Titulo = QStringLiteral("Ayuda de Periodos"))
    {
        QString elegida = QStringLiteral("<nada>");
        CuandoAparezca([Accion](QWidget *) { Accion(); });
        MuestraAyuda(Titulo, "periodosconteo",
                     [&elegida](const bd::Consulta &Q) { elegida = DeCp1252(Q.campo("Clave").comoTexto()); });
        return elegida;
    }

    void Elige(int Renglon)
    {
        Rejilla()->selectRow(Renglon);
        Rejilla()->setCurrentIndex(Rejilla()->model()->index(Renglon, 0));
    }

    void Cierra() { A().close(); }
};

}   // namespace

// The one dialog exists from the wizard's first showing; its controls are made by the first
// lookup, which shows them as every later one does
TEST_F(Ayuda, LosControlesSeHacenEnLaPrimeraConsulta)
{
    ASSERT_NE(Fo_Ayuda, nullptr);
    EXPECT_TRUE(Fo_Ayuda->findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(Fo_Ayuda->size(), QSize(494, 419));
    LlenaPeriodos(3);
    QStringList columnas;
    const QString elegida = Abre([&] {
        for (int c = 0; c < Rejilla()->model()->columnCount(); ++c)
            columnas << Rejilla()->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(A().windowTitle(), QStringLiteral("Ayuda de Periodos"));
        EXPECT_FALSE(Rejilla()->styleSheet().isEmpty());
        EXPECT_TRUE(A().ui()->Ed_Busqueda->isVisible());
        Elige(1);
        QTest::mouseClick(A().ui()->BB_Grabar, Qt::LeftButton);
    });
    EXPECT_FALSE(columnas.isEmpty());
    EXPECT_EQ(elegida, QStringLiteral("K02"));
}

// Pages of 18 with every move, for the counts whose last page behaves differently
TEST_F(Ayuda, Paginas)
{
    struct Paso {
        char boton;   // P first, A previous, S next, U last
        Estado esperado;
    };
    struct Caso {
        int registros;
        Estado alAbrir;
        std::vector<Paso> pasos;
    };
    const std::vector<Caso> casos = {
        {10, {1, "K01", "K10", false, false, false, false}, {}},
        {18, {1, "K01", "K18", false, false, false, false}, {}},
        {36,
         {1, "K01", "K18", false, false, true, true},
         {{'S', {19, "K19", "K36", true, true, true, true}},
          {'S', {19, "K19", "K36", true, true, false, false}},
          // back to record 1 without going below it: First and Prior stay on
          {'A', {1, "K01", "K18", true, true, true, true}},
          {'U', {19, "K19", "K36", true, true, false, false}}}},
        {40,
         {1, "K01", "K18", false, false, true, true},
         {{'S', {19, "K19", "K36", true, true, true, true}},
          {'S', {23, "K23", "K40", true, true, false, false}},
          {'A', {5, "K05", "K22", true, true, true, true}},
          {'A', {1, "K01", "K18", false, false, true, true}},
          {'U', {23, "K23", "K40", true, true, false, false}},
          {'P', {1, "K01", "K18", false, false, true, true}}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.registros);
        Sql("DELETE FROM PERIODOSCONTEO");
        LlenaPeriodos(c.registros);
        A().TablaActual.clear();   // a fresh lookup each time
        Abre([&] {
            Igual(c.alAbrir, Ahora(), "al abrir");
            EXPECT_EQ(A().NumRegistros, c.registros);
            for (const Paso &p : c.pasos) {
                switch (p.boton) {
                case 'P': QTest::mouseClick(A().ui()->BB_First, Qt::LeftButton); break;
                case 'A': QTest::mouseClick(A().ui()->BB_Prior, Qt::LeftButton); break;
                case 'S': A().ToolButton4Click(); break;   // also when the button is already off
                case 'U': QTest::mouseClick(A().ui()->BB_Last, Qt::LeftButton); break;
                }
                Igual(p.esperado, Ahora(), std::string("tras ") + p.boton);
            }
            Cierra();
        });
    }
}

// A search with no match: an empty grid, every move keeps RegIni at 1; Enter searches, the
// text goes in capitals, the chosen column names the search
TEST_F(Ayuda, Busquedas)
{
    LlenaPeriodos(40);
    Abre([&] {
        auto &u = *A().ui();
        EXPECT_EQ(u.CB_Campos->count(), 2);
        EXPECT_EQ(u.La_Busqueda->text(), QStringLiteral("CLAVE"));
        struct Caso {
            int columna;
            const char *texto;
            int registros;
            const char *primera;
        };
        const std::vector<Caso> casos = {
            {0, "k1", 10, "K10"},    // key prefix
            {1, "par", 20, "K40"},   // contained text, in description order: PAR 60 is K40
            {1, "", 40, "K01"},      // empty: every row in key order
            {0, "zz", 0, nullptr},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.texto);
            u.CB_Campos->setCurrentIndex(c.columna);
            emit u.CB_Campos->activated(c.columna);
            EXPECT_EQ(u.La_Busqueda->text(), c.columna ? QStringLiteral("DESCRIPCION") : QStringLiteral("CLAVE"));
            u.Ed_Busqueda->clear();
            QTest::keyClicks(u.Ed_Busqueda, QString::fromLatin1(c.texto));
            EXPECT_EQ(u.Ed_Busqueda->text(), QString::fromLatin1(c.texto).toUpper());
            QTest::keyClick(u.Ed_Busqueda, Qt::Key_Return);
            EXPECT_EQ(A().NumRegistros, c.registros);
            EXPECT_EQ(A().RegIni, 1);
            if (c.primera)
                EXPECT_EQ(Ahora().primera, QString::fromLatin1(c.primera));
            else
                EXPECT_EQ(Rejilla()->model()->rowCount(), 0);
        }
        for (auto mueve : {&TFo_Ayuda::ToolButton4Click, &TFo_Ayuda::ToolButton5Click, &TFo_Ayuda::ToolButton3Click,
                           &TFo_Ayuda::ToolButton2Click}) {
            (A().*mueve)();
            EXPECT_EQ(A().RegIni, 1);
            EXPECT_EQ(Rejilla()->model()->rowCount(), 0);
        }
        Cierra();
    });
}

// The search box holds no more than the procedures' BUSCAR takes, typed or pasted; a search
// with a full box is a search, not an engine error
TEST_F(Ayuda, LaBusquedaCabeEnElParametro)
{
    LlenaPeriodos(3);
    Abre([&] {
        auto &u = *A().ui();
        struct Caso {
            const char *nombre;
            std::function<void()> llena;
        };
        const QString largo = QString(TFo_Ayuda::kLargoBuscar + 10, QLatin1Char('k'));
        const std::vector<Caso> casos = {
            {"tecleado", [&] { QTest::keyClicks(u.Ed_Busqueda, largo); }},
            {"pegado",
             [&] {
                 QGuiApplication::clipboard()->setText(largo);
                 u.Ed_Busqueda->paste();
             }},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nombre);
            u.Ed_Busqueda->clear();
            c.llena();
            EXPECT_EQ(u.Ed_Busqueda->text(), QString(TFo_Ayuda::kLargoBuscar, QLatin1Char('K')));
            QTest::keyClick(u.Ed_Busqueda, Qt::Key_Return);
            EXPECT_TRUE(guion_.Preguntas().empty()) << guion_.Preguntas().front().Texto.toStdString();
            EXPECT_EQ(A().NumRegistros, 0);
            EXPECT_EQ(Rejilla()->model()->rowCount(), 0);
        }
        Cierra();
    });
}

// A first opening without rows sizes the columns by their titles alone; the first page with
// rows, in that showing or a later one, sizes them as a first opening with those rows does,
// and the window and its controls follow
TEST_F(Ayuda, LosAnchosSiguenALaPrimeraPaginaConFilas)
{
    const auto anchos = [&] {
        std::vector<int> a;
        for (int c = 0; c < Rejilla()->model()->columnCount(); ++c)
            a.push_back(Rejilla()->columnWidth(c));
        a.push_back(A().width());
        return a;
    };
    const auto conFilas = [&] {
        LlenaPeriodos(3);
        Sql("UPDATE PERIODOSCONTEO SET DESCRIPCION = '" + std::string(kLargoDescripcionPeriodo, 'W')
            + "' WHERE CLAVE = 'K02'");
    };
    conFilas();
    std::vector<int> esperados;
    Abre([&] {
        esperados = anchos();
        Cierra();
    });
    ASSERT_GT(esperados.back(), 445) << "the rows must widen the window";

    struct Caso {
        const char *nombre;
        bool enLaMismaMuestra;   // rows found by a search while the dialog shows, else at the next opening
    };
    for (const Caso &c : {Caso{"al abrir otra vez", false}, Caso{"al buscar", true}}) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM PERIODOSCONTEO");
        A().TablaActual.clear();
        Abre([&] {
            EXPECT_EQ(Rejilla()->model()->rowCount(), 0);
            EXPECT_LT(anchos().back(), esperados.back());
            if (c.enLaMismaMuestra) {
                conFilas();
                QTest::keyClick(A().ui()->Ed_Busqueda, Qt::Key_Return);
                EXPECT_EQ(anchos(), esperados);
            }
            Cierra();
        });
        if (!c.enLaMismaMuestra)
            conFilas();
        Abre([&] {
            EXPECT_EQ(Rejilla()->model()->rowCount(), 3);
            EXPECT_EQ(anchos(), esperados);
            EXPECT_EQ(Rejilla()->width(), A().width() - 44);
            EXPECT_EQ(A().ui()->Pa_Botones->mapTo(&A(), QPoint(0, 0)).x(), A().width() - 161);
            // Later pages leave them as the first page with rows set them
            A().ui()->Ed_Busqueda->setText(QStringLiteral("K01"));
            QTest::keyClick(A().ui()->Ed_Busqueda, Qt::Key_Return);
            EXPECT_EQ(Rejilla()->model()->rowCount(), 1);
            EXPECT_EQ(anchos(), esperados);
            Cierra();
        });
    }
}

// The same table again resumes on the same search, page and row and keeps the first caption;
// another table rebuilds everything
TEST_F(Ayuda, ReanudaLaMismaTabla)
{
    LlenaPeriodos(40);
    Sql("CREATE PROCEDURE PRUEBA_AYUDA2 (CBUSQUEDA INTEGER, BUSCAR VARCHAR(60), FILTRO VARCHAR(10)) "
        "RETURNS (NREG INTEGER) AS BEGIN NREG = 1; SUSPEND; END");
    Sql("CREATE PROCEDURE PRUEBA_AYUDA (REGINI INTEGER, CBUSQUEDA INTEGER, BUSCAR VARCHAR(60), FILTRO VARCHAR(10)) "
        "RETURNS (TEXTO VARCHAR(200)) AS BEGIN TEXTO = FILTRO || LPAD('', 150, 'X'); SUSPEND; END");

    Abre([&] {
        A().ui()->Ed_Busqueda->setText(QStringLiteral("K"));
        A().SB_BusquedaClick();
        A().ToolButton4Click();
        Elige(5);
        Cierra();
    });
    EXPECT_EQ(A().RenglonGuardado, 5);
    const QString elegida = Abre(
        [&] {
            EXPECT_EQ(A().windowTitle(), QStringLiteral("Ayuda de Periodos"));
            EXPECT_EQ(A().ui()->Ed_Busqueda->text(), QStringLiteral("K"));
            Igual({19, "K19", "K36", true, true, true, true}, Ahora(), "reanudada");
            EXPECT_EQ(Rejilla()->currentIndex().row(), 5);
            QTest::mouseClick(A().ui()->BB_Grabar, Qt::LeftButton);
        },
        QStringLiteral("Otro título"));
    EXPECT_EQ(elegida, QStringLiteral("K24"));

    // Another table, with a text filter and one wide column: the widest window
    A().TipoFiltro = 1;
    A().Filtro = "ABC";
    CuandoAparezca([&](QWidget *) {
        EXPECT_EQ(A().windowTitle(), QStringLiteral("Prueba"));
        EXPECT_EQ(A().width(), 700);
        EXPECT_EQ(Ahora().primera.left(4), QStringLiteral("ABCX"));
        EXPECT_EQ(A().ui()->CB_Campos->itemText(0), QStringLiteral("TEXTO"));
        Cierra();
    });
    A().AbreAyuda(QStringLiteral("Prueba"), "PRUEBA", {});

    // Back to the periods: built anew, first page, empty search
    Abre([&] {
        EXPECT_EQ(A().windowTitle(), QStringLiteral("Ayuda de Periodos"));
        EXPECT_TRUE(A().ui()->Ed_Busqueda->text().isEmpty());
        Igual({1, "K01", "K18", false, false, true, true}, Ahora(), "otra vez periodos");
        int suma = 0;
        for (int c = 0; c < Rejilla()->model()->columnCount(); ++c)
            suma += Rejilla()->columnWidth(c);
        EXPECT_EQ(A().width(), TFo_Ayuda::AnchoPara(suma));
        Cierra();
    });
}

// Accepting by button or double click hands over the row; Cancel, the close box and Esc do not
// An access key reaches its window only while that window is the active one, as when a user types
static void Activa(QWidget &Ventana)
{
    Ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Ventana));
}

TEST_F(Ayuda, AceptarYSalir)
{
    LlenaPeriodos(3);
    struct Caso {
        const char *nombre;
        std::function<void(TFo_Ayuda &)> accion;
        QString elegida;
    };
    const std::vector<Caso> casos = {
        {"Aceptar", [](TFo_Ayuda &a) { QTest::mouseClick(a.ui()->BB_Grabar, Qt::LeftButton); }, "K02"},
        {"doble clic", [](TFo_Ayuda &a) { DobleClic(a.ui()->DBG_Ayuda, a.ui()->DBG_Ayuda->model()->index(1, 1)); },
         "K02"},
        {"Cancelar", [](TFo_Ayuda &a) { QTest::mouseClick(a.ui()->BB_Cancelar, Qt::LeftButton); }, "<nada>"},
        // Accessibility mend: the access keys the hints name, from the grid and from the search box
        {"Alt+A",
         [](TFo_Ayuda &a) {
             Activa(a);
             QTest::keyClick(a.ui()->DBG_Ayuda, Qt::Key_A, Qt::AltModifier);
         },
         "K02"},
        {"Alt+C",
         [](TFo_Ayuda &a) {
             Activa(a);
             QTest::keyClick(a.ui()->DBG_Ayuda, Qt::Key_C, Qt::AltModifier);
         },
         "<nada>"},
        {"Alt+A en la búsqueda no escribe",
         [](TFo_Ayuda &a) {
             Activa(a);
             a.ui()->Ed_Busqueda->setFocus();
             QTest::keyClick(a.ui()->Ed_Busqueda, Qt::Key_A, Qt::AltModifier);
             EXPECT_EQ(a.ui()->Ed_Busqueda->text(), QString());
         },
         "K02"},
        {"cierre", [](TFo_Ayuda &a) { a.close(); }, "<nada>"},
        {"Esc no hace nada, luego cierre",
         [](TFo_Ayuda &a) {
             QTest::keyClick(a.ui()->DBG_Ayuda, Qt::Key_Escape);
             QTest::keyClick(a.ui()->DBG_Ayuda, Qt::Key_Return);
             EXPECT_TRUE(a.isVisible());
             a.close();
         },
         "<nada>"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString elegida = Abre([&] {
            EXPECT_EQ(A().focusWidget(), Rejilla());
            Elige(1);
            c.accion(A());
        });
        EXPECT_EQ(elegida, c.elegida);
    }
}

// The form as designed: sizes, the page strip, the grid's look, the query texts of every mode
TEST_F(Ayuda, FormaYTextos)
{
    auto &u = *A().ui();
    EXPECT_EQ(A().height(), 419);
    for (auto [boton, arriba] : {std::pair{u.BB_First, 104}, {u.BB_Prior, 129}, {u.BB_Next, 154}, {u.BB_Last, 179}}) {
        EXPECT_EQ(boton->geometry(), QRect(2, arriba, 25, 25)) << boton->objectName().toStdString();
        EXPECT_EQ(boton->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(boton->autoDefault());
    }
    EXPECT_EQ(u.Pa_Paginas->width(), 28);
    EXPECT_EQ(u.Pa_Inferior->height(), 54);
    EXPECT_EQ(u.Pa_Botones->width(), 161);
    EXPECT_EQ(u.BB_Grabar->geometry(), QRect(41, 15, 48, 38));
    EXPECT_EQ(u.BB_Cancelar->geometry(), QRect(88, 15, 49, 38));
    EXPECT_EQ(u.Pa_Ayuda->height(), 18);
    EXPECT_EQ(u.DBG_Ayuda->property("Tag").toInt(), 1);
    EXPECT_EQ(u.DBG_Ayuda->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(u.DBG_Ayuda->editTriggers(), QAbstractItemView::NoEditTriggers);

    struct Caso {
        int tipo;
        const char *conteo, *pagina;
    };
    const std::vector<Caso> casos = {
        {0, "Select *\nfrom\n  PERIODOSCONTEO_AYUDA2(:CBUSQUEDA, :BUSCAR)",
         "Select *\nFrom\n  PERIODOSCONTEO_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR)"},
        {1, "Select *\nfrom\n  PERIODOSCONTEO_AYUDA2(:CBUSQUEDA, :BUSCAR, :FILTRO)",
         "Select *\nFrom\n  PERIODOSCONTEO_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR, :FILTRO)"},
        {2, "Select *\nfrom\n  PERIODOSCONTEO_AYUDA2(:CBUSQUEDA, :BUSCAR, :FILTRO)",
         "Select *\nFrom\n  PERIODOSCONTEO_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR, :FILTRO)"},
        {3, "Select *\nfrom\n  PERIODOSCONTEO_AYUDA2(:CBUSQUEDA, :BUSCAR, :FILTRO, :FILTRO2)",
         "Select *\nFrom\n  PERIODOSCONTEO_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR, :FILTRO, :FILTRO2)"},
    };
    A().TablaActual = "PERIODOSCONTEO";
    for (const Caso &c : casos) {
        A().TipoFiltro = c.tipo;
        EXPECT_EQ(A().TextoConteo(), c.conteo) << c.tipo;
        EXPECT_EQ(A().TextoPagina(), c.pagina) << c.tipo;
    }
    for (auto [suma, ancho] : {std::pair{0, 445}, {300, 445}, {373, 445}, {374, 446}, {628, 700}, {1000, 700}})
        EXPECT_EQ(TFo_Ayuda::AnchoPara(suma), ancho) << suma;

    // A name that is not a plain identifier never reaches the statement
    A().TablaActual.clear();
    EXPECT_THROW(MuestraAyuda(QStringLiteral("x"), "PERIODOSCONTEO; DROP", {}), bd::Error);
}

// The page procedure gives the same rows for every REGINI whether it walks from the first
// match (no count before it) or back from the last (after the count of the same search); a
// description search far from both ends of a large table takes the sorted way, with the same rows
TEST_F(Ayuda, ProcedimientoMismaPaginaDesdeAmbosExtremos)
{
    const int n = 40;
    LlenaPeriodos(n);
    std::vector<std::pair<std::string, std::string>> filas;   // key, description of every row
    for (int i = 1; i <= n; ++i)
        filas.emplace_back(Clave(i), std::string(i % 2 ? "PERIODO NON " : "PERIODO PAR ") + std::to_string(100 - i));

    struct Busqueda {
        int columna;
        std::string texto;
        bool grande;   // run after 2500 more rows are stored
    };
    const std::vector<Busqueda> busquedas = {
        {0, "", false},
        {0, "K2", false},
        {1, "PAR", false},
        {1, "", false},
        // before the walk limit from one end, past it from the other
        {1, "RARO", true},
        {1, "OTRO 1", true},
        {1, "E", true},
    };
    bool grande = false;
    for (const Busqueda &b : busquedas) {
        SCOPED_TRACE(b.texto);
        if (b.grande && !grande) {
            grande = true;
            bd::Transaccion t(directa_);
            bd::Consulta q(directa_, "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS) VALUES (:C, :D, 0)");
            for (int i = 1; i <= 2500; ++i) {
                const std::string clave = "R" + std::to_string(10000 + i);
                const std::string d = (i % 100 ? "OTRO " : "RARO ") + std::to_string(i * 37 % 2503);
                q.asigna("C", clave);
                q.asigna("D", d);
                q.ejecuta();
                filas.emplace_back(clave, d);
            }
            t.confirma();
        }
        std::vector<std::pair<std::string, std::string>> esperado;
        for (const auto &f : filas) {
            const bool coincide = b.texto.empty()
                || (b.columna == 1 ? f.second.find(b.texto) != std::string::npos : f.first.rfind(b.texto, 0) == 0);
            if (coincide)
                esperado.push_back(b.columna == 1 && !b.texto.empty() ? std::pair(f.second, f.first)
                                                                      : std::pair(f.first, f.first));
        }
        std::sort(esperado.begin(), esperado.end());
        const int total = static_cast<int>(esperado.size());
        // Every page of a small result; of a large one the pages near both ends and a few between
        std::vector<int> inicios;
        for (int r = 1; r <= total + 1; ++r)
            if (total < 100 || r < 40 || r > total - 40 || r % 97 == 0)
                inicios.push_back(r);
        for (const bool contado : {false, true}) {
            bd::Conexion c;
            c.abre(conteo_->parametros());
            if (contado) {
                bd::Consulta cuenta(c, "SELECT NREG FROM PERIODOSCONTEO_AYUDA2(:CB, :B)");
                cuenta.asigna("CB", b.columna);
                cuenta.asigna("B", b.texto);
                cuenta.abre();
                ASSERT_EQ(cuenta.valor(0, "NREG").comoEntero(), total);
            }
            bd::Consulta pagina(c, "SELECT CLAVE FROM PERIODOSCONTEO_AYUDA(:R, :CB, :B)");
            pagina.asigna("CB", b.columna);
            pagina.asigna("B", b.texto);
            for (const int regIni : inicios) {
                pagina.asigna("R", regIni);
                pagina.abre();
                std::vector<std::string> obtenido, debe;
                for (std::size_t f = 0; f < pagina.numFilas(); ++f)
                    obtenido.push_back(pagina.valor(f, "CLAVE").comoTexto());
                for (int k = regIni - 1; k < std::min(total, regIni + 17); ++k)
                    debe.push_back(esperado[static_cast<std::size_t>(k)].second);
                EXPECT_EQ(obtenido, debe) << (contado ? "contado" : "sin contar") << " REGINI " << regIni;
            }
            c.cierra();
        }
    }
}

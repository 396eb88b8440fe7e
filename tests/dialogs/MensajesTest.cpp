/*
 * Checks the shared message dialog returned by MensajePer(): which buttons each kind value lays
 * out, the results the buttons return, the placing of icon, text and button row, line breaking,
 * focus and keys, hot pictures and re-entry, plus the handler for unhandled errors and the
 * scripted answer seam. Most tests lay the dialog out through the seam with Prepara and then read
 * its controls by object name through Vista; real showings register an action with CuandoAparezca
 * that acts on the window once it appears. Every test works on the one shared dialog, so each one
 * lays it out again before reading it.
 */
#include "Comun.h"

#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Imagenes.h"
#include "dialogs/Fo_MensajePer.h"
#include "dialogs/Respuestas.h"
#include "startup/Errores.h"

#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The shared dialog as a test sees it: controls found by their names.
struct Vista {
    // Members are initialised in declaration order, so d must stay first: every lookup below reads
    // it.
    TFo_MensajePer *d = MensajePer();
    QLabel *texto = Control<QLabel>(d, "La_Texto");
    QLabel *icono = Control<QLabel>(d, "HTML_Iconos");
    QWidget *fila = Control<QWidget>(d, "P_Botones");
    // The three button slots, left to right; a kind with fewer buttons hides or pushes the rest
    // out of the row.
    std::vector<BotonGlow *> botones = {Control<BotonGlow>(d, "BB_Boton1"), Control<BotonGlow>(d, "BB_Boton2"),
                                        Control<BotonGlow>(d, "BB_Boton3")};

    // Captions of the buttons that show, left to right, as they read on screen (without the
    // "&" that marks the underlined access key; the keys are checked on their own)
    std::vector<std::string> Visibles() const
    {
        std::vector<std::string> r;
        for (BotonGlow *b : botones) {
            // geometry().right() is x + width - 1, so this keeps only buttons lying wholly inside
            // the row; one that is not hidden but laid past the row's edge does not count as
            // shown.
            if (!b->isHidden() && b->geometry().right() < fila->width())
                r.push_back(QString(b->text()).remove(QLatin1Char('&')).toStdString());
        }
        return r;
    }
};

// Lays the dialog out for a kind and a text through the answer seam, without showing it.
void Prepara(const QString &Texto, int Tipo)
{
    // One scripted answer lets MensajeDlg return without waiting for a user; the script ends with
    // this function, which matters because a second live script throws (see the last seam test).
    GuionRespuestas guion;
    guion.Responde(1);
    MensajeDlg(Texto, QStringLiteral("Prueba"), Tipo);
}

// One kind value with its captions left to right, the result of each button in the same order, and
// the expected window width.
struct CasoConjunto {
    int Tipo;
    std::vector<std::string> Botones;
    std::vector<int> Resultados;
    int Ancho;   // outer window width for a short text without icon
};

// The width grows by 126 per button (126, 252, 378). Results follow the button sheet order
// (Aceptar 1, Cancelar 2, Abortar 3, Reintentar 4, Ignorar 5, Si 6, No 7), and kinds 6, 7, 10 and
// 15 fall back to a single Aceptar.
const CasoConjunto kConjuntos[] = {
    {0, {"Aceptar"}, {1}, 126},
    {1, {"Aceptar", "Cancelar"}, {1, 2}, 252},
    {2, {"Abortar", "Reintentar", "Ignorar"}, {3, 4, 5}, 378},
    {3, {"Si", "No", "Cancelar"}, {6, 7, 2}, 378},
    {4, {"Si", "No"}, {6, 7}, 252},
    {5, {"Reintentar", "Cancelar"}, {4, 2}, 252},
    {6, {"Aceptar"}, {1}, 126},
    {7, {"Aceptar"}, {1}, 126},
    {10, {"Aceptar"}, {1}, 126},
    {15, {"Aceptar"}, {1}, 126},
    {256 + 4, {"Si", "No"}, {6, 7}, 252},   // bits 8 and up are ignored
};

TEST(MensajePer, ConjuntosDeBotonesYAnchoConTextoCorto)
{
    for (const CasoConjunto &c : kConjuntos) {
        SCOPED_TRACE("kind " + std::to_string(c.Tipo));
        Prepara(QStringLiteral("Hola"), c.Tipo);
        Vista v;
        EXPECT_EQ(v.Visibles(), c.Botones);
        // Each button's picture index is expected to equal the result it returns, so one number
        // picks both.
        for (std::size_t i = 0; i < c.Resultados.size(); ++i)
            EXPECT_EQ(v.botones[i]->ImageIndex(), c.Resultados[i]) << "picture index = result";
        EXPECT_TRUE(v.icono->isHidden());
        EXPECT_EQ(v.d->AnchoVentana(), c.Ancho);
        // The client width is the outer width less the frame allowance kMarcoAncho.
        EXPECT_EQ(v.d->width(), c.Ancho - TFo_MensajePer::kMarcoAncho);
        // The row and the text are centred by the layout rule.
        EXPECT_EQ(v.fila->x(), (c.Ancho - v.fila->width() - 4) / 2);
        EXPECT_EQ(v.texto->x(), (c.Ancho - 4 - v.texto->width()) / 2);
        EXPECT_EQ(v.fila->y(), v.texto->y() + v.texto->height() + 16);
        // The window height runs 30 + 36 past the top of the button row.
        EXPECT_EQ(v.d->AltoVentana(), v.fila->y() + 30 + 36);
    }
}

TEST(MensajePer, IconoYUnaLinea)
{
    // Kind 16 sets the icon bits (kind >> 4 = 1), which pick the error icon PngIL_iconos[1] with a
    // single Aceptar.
    Prepara(QStringLiteral("Hola"), 16);
    Vista v;
    ASSERT_FALSE(v.icono->isHidden());
    EXPECT_EQ(v.texto->height(), 13) << "one line of the 8-point font";
    EXPECT_EQ(v.icono->geometry(), QRect(8, 8, 42, 42));
    // A one-line text is centred against the 42-high icon: 8 + (42 - 13) / 2 = 22.
    EXPECT_EQ(v.texto->y(), 22);
    EXPECT_EQ(v.fila->y(), 80);
    EXPECT_EQ(v.d->AltoVentana(), 80 + 30 + 36);
    EXPECT_EQ(v.d->AnchoVentana(), 126);
    // With an icon the text is centred in the space right of x = 50 (icon at 8, 42 wide).
    EXPECT_EQ(v.texto->x(), 50 + (126 - 50 - 4 - v.texto->width()) / 2);
    EXPECT_EQ(v.Visibles(), std::vector<std::string>{"Aceptar"});
    ASSERT_FALSE(v.icono->pixmap().isNull());
    EXPECT_EQ(v.icono->pixmap().toImage(), QPixmap::fromImage(v.d->PngIL_iconos[1]).toImage()) << "error icon";
}

TEST(MensajePer, SinIconoElTextoVuelveArriba)
{
    Prepara(QStringLiteral("Con icono"), 16);
    // Laying out again without an icon must not keep the icon's offset: the text returns to y 8
    // and the row to 8 + 13 + 16 = 37.
    Prepara(QStringLiteral("Sin icono"), 0);
    Vista v;
    EXPECT_EQ(v.texto->y(), 8);
    EXPECT_EQ(v.fila->y(), 8 + 13 + 16);
}

TEST(MensajePer, TextoMasAltoQueElIcono)
{
    // Both "\r" and "\r\n" become line breaks (checked on the last line). Kind 64 is icon 4, the
    // information icon, with no buttons bits, so a single Aceptar.
    Prepara(QStringLiteral("Uno\rDos\r\nTres\rCuatro"), 64);   // information icon, four lines
    Vista v;
    EXPECT_EQ(v.texto->height(), 4 * 13);
    EXPECT_EQ(v.texto->y(), 8);
    // When the text is taller than the icon the text stays at the top and the icon is centred
    // against it: 8 + (52 - 42) / 2 = 13.
    EXPECT_EQ(v.icono->y(), 8 + (4 * 13 - 42) / 2);
    EXPECT_EQ(v.fila->y(), 8 + 4 * 13 + 16);
    EXPECT_EQ(v.texto->text(), QStringLiteral("Uno\nDos\nTres\nCuatro"));
}

TEST(MensajePer, LineaLargaEnsanchaLaVentana)
{
    // The blanks at both ends are why the fit is measured against the trimmed text.
    const QString largo = QStringLiteral(" Fin del proceso ! Este renglón es más ancho que la fila de botones ");
    for (int tipo : {0, 16, 4}) {
        SCOPED_TRACE("kind " + std::to_string(tipo));
        Prepara(largo, tipo);
        Vista v;
        // The text's left offset: 0 for kinds without icon bits (0 and 4), 50 for kind 16.
        const int x = tipo == 0 || tipo == 4 ? 0 : 50;
        const QFontMetrics fm(v.texto->font());
        EXPECT_GE(v.texto->width(), fm.horizontalAdvance(largo.trimmed())) << "the whole line fits";
        ASSERT_GT(x + v.texto->width(), v.fila->width());
        // Once the text is wider than the button row, the window is the text's right edge plus 32.
        EXPECT_EQ(v.d->AnchoVentana(), x + v.texto->width() + 32);
        EXPECT_EQ(v.texto->x(), x + (v.d->AnchoVentana() - x - 4 - v.texto->width()) / 2);
    }
}

TEST(MensajePer, LineaMasAnchaQueLaPantallaSeParte)
{
    // A line of 960 characters is wider than any screen, so it has to wrap into more than one
    // 13-point line.
    Prepara(QStringLiteral("palabra ").repeated(120), 16);
    Vista v;
    const int pantalla = v.d->screen()->geometry().width();
    EXPECT_LE(v.d->AnchoVentana(), pantalla);
    EXPECT_GT(v.texto->height(), 13);
    EXPECT_GE(v.fila->x(), 0);
}

// A line wider than the screen is broken so that every piece fits inside the window, a path
// too: at its blanks or slashes when it has them, anywhere when it has none; nothing is lost
TEST(MensajePer, UnaRutaLargaSeParteDentroDeLaVentana)
{
    // Each folder name between slashes is 160 characters with no blank, so a break has to fall
    // inside a part, not only at a slash.
    const QString carpeta = QStringLiteral("/datos/") + QStringLiteral("carpeta_de_respaldo_").repeated(8);
    struct Caso {
        const char *nombre;
        QString ruta;
    };
    const std::vector<Caso> casos = {
        {"sin blancos ni separadores", QStringLiteral("A").repeated(400) + QStringLiteral(".FDB")},
        {"con separadores y partes largas", (carpeta + QLatin1Char('/')).repeated(3) + QStringLiteral("PLANTEL.FDB")},
        {"con blancos", QStringLiteral("/datos/Año ñ del plantel").repeated(12) + QStringLiteral(".fdb")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The path appears twice and "\r\r" leaves an empty line, so three lines exist before any
        // wrapping; more than three proves a long line was broken.
        const QString texto = QStringLiteral("Prueba de conexión con %1\r\r✔ El archivo existe: %1").arg(c.ruta);
        for (int tipo : {0, 16}) {
            SCOPED_TRACE("kind " + std::to_string(tipo));
            Prepara(texto, tipo);
            Vista v;
            const QFontMetrics fm(v.texto->font());
            const QStringList lineas = v.texto->text().split(QLatin1Char('\n'));
            EXPECT_GT(lineas.size(), 3);
            for (const QString &l : lineas)
                EXPECT_LE(fm.horizontalAdvance(l), v.texto->width()) << l.toStdString();
            EXPECT_GE(v.texto->x(), 0);
            EXPECT_LE(v.texto->x() + v.texto->width(), v.d->width());
            EXPECT_LE(v.d->AnchoVentana(), v.d->screen()->geometry().width());
            // The label height must follow the number of broken lines, measured as the font lays
            // out the shown text.
            EXPECT_EQ(v.texto->height(), fm.boundingRect(QRect(), Qt::AlignLeft, v.texto->text()).height());
            // Breaks may drop blanks, so the shown and the original text are compared with
            // newlines, carriage returns and spaces all removed.
            QString junto = v.texto->text();
            junto.remove(QLatin1Char('\n'));
            QString original = texto;
            original.remove(QLatin1Char('\r'));
            EXPECT_EQ(junto.remove(QLatin1Char(' ')), original.remove(QLatin1Char(' '))) << "nothing lost";
        }
    }
}

TEST(MensajePer, Tipo292EsComo36YNoSeRehaceDosVeces)
{
    // Kind 292 is 256 + 36: bit 8 is ignored, 36 is icon 2 (question) with the Si/No buttons of
    // kind 4.
    Prepara(QStringLiteral("¿Desea borrar el registro actual?"), 292);
    Vista v;
    EXPECT_EQ(v.Visibles(), (std::vector<std::string>{"Si", "No"}));
    ASSERT_FALSE(v.icono->isHidden());
    EXPECT_EQ(v.icono->pixmap().toImage(), QPixmap::fromImage(v.d->PngIL_iconos[2]).toImage()) << "question icon";

    // Same kind again: buttons and icon are not rebuilt.
    v.botones[0]->setText(QStringLiteral("marca"));
    // The marked caption must survive a repeat of the same kind: the dialog keeps TipoActual and
    // rebuilds buttons and icon only when the kind value changes.
    Prepara(QStringLiteral("Otra pregunta"), 292);
    EXPECT_EQ(v.botones[0]->text(), QStringLiteral("marca"));
    EXPECT_EQ(v.texto->text(), QStringLiteral("Otra pregunta")) << "text is set on every call";

    // 36 is another kind value: rebuilt, to the same buttons.
    Prepara(QStringLiteral("Otra pregunta"), 36);
    EXPECT_EQ(v.Visibles(), (std::vector<std::string>{"Si", "No"}));
    EXPECT_EQ(v.d->TipoActual, 36);
}

TEST(MensajePer, MensajeInfoTrasUnaPregunta)
{
    // The question showing leaves icon and buttons set; MensajeInfo must replace them with kind 0,
    // no icon and the title "Información".
    Prepara(QStringLiteral("¿Seguro?"), 292);
    GuionRespuestas guion;
    guion.Responde(1);
    EXPECT_EQ(MensajeInfo(QStringLiteral(" Fin del proceso ! ")), 1);
    Vista v;
    EXPECT_EQ(v.Visibles(), std::vector<std::string>{"Aceptar"});
    EXPECT_TRUE(v.icono->isHidden());
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].Titulo, QStringLiteral("Información"));
    EXPECT_EQ(guion.Preguntas()[0].Tipo, 0);
    EXPECT_EQ(v.d->windowTitle(), QStringLiteral("Información"));
}

TEST(MensajePer, IconosSinImagenDejanElEspacio)
{
    // The icon sheet has pictures 0 to 4 only; icon numbers 5 to 15 show no picture but still
    // reserve the icon space, so the text keeps y 22 and x of at least 50.
    for (int icono = 5; icono <= 15; ++icono) {
        SCOPED_TRACE("icon " + std::to_string(icono));
        Prepara(QStringLiteral("Hola"), icono << 4);
        Vista v;
        EXPECT_FALSE(v.icono->isHidden());
        EXPECT_TRUE(v.icono->pixmap().isNull());
        EXPECT_EQ(v.texto->y(), 22);
        EXPECT_GE(v.texto->x(), 50);
    }
}

// ---- real showings: the buttons, the close box and the keys ----

int Muestra(const QString &Texto, int Tipo, std::function<void(QWidget *)> Accion)
{
    // The action is registered first so it is in place when MensajeDlg starts the real showing;
    // the return value is whatever the action's click or close produced.
    CuandoAparezca(std::move(Accion));
    return MensajeDlg(Texto, QStringLiteral("Prueba"), Tipo);
}

TEST(MensajePer, CadaBotonDevuelveSuResultado)
{
    for (const CasoConjunto &c : kConjuntos) {
        for (std::size_t i = 0; i < c.Resultados.size(); ++i) {
            SCOPED_TRACE("kind " + std::to_string(c.Tipo) + " button " + c.Botones[i]);
            const int r = Muestra(QStringLiteral("Elija"), c.Tipo,
                                  [i](QWidget *) { QTest::mouseClick(Vista().botones[i], Qt::LeftButton); });
            EXPECT_EQ(r, c.Resultados[i]);
        }
    }
}

TEST(MensajePer, CerrarLaVentanaDa7)
{
    for (int tipo : {0, 1, 292, 2}) {
        SCOPED_TRACE("kind " + std::to_string(tipo));
        // Closing the window yields 7 for every kind, including kinds that have no "No" button.
        EXPECT_EQ(Muestra(QStringLiteral("Aviso"), tipo, [](QWidget *w) { w->close(); }), 7);
    }
}

TEST(MensajePer, AlMostrarseElFocoEnElPrimerBotonYEscNoHaceNada)
{
    bool sigueAbierta = false;
    bool focoEnSi = false;
    const int r = Muestra(QStringLiteral("¿Continuar?"), 292, [&](QWidget *w) {
        // The dialog's own focus child: the application's focus widget is none until the window
        // system activates the window, which an offscreen run may not have done yet
        QWidget *foco = w->focusWidget();
        focoEnSi = foco == Vista().botones[0];
        // Escape is expected to leave the dialog open; only Return on the focused first button
        // ends it, with 6.
        QTest::keyClick(w, Qt::Key_Escape);
        sigueAbierta = w->isVisible();
        QTest::keyClick(foco ? foco : w, Qt::Key_Return);   // presses the focused "Si"
    });
    EXPECT_TRUE(focoEnSi);
    EXPECT_TRUE(sigueAbierta);
    EXPECT_EQ(r, 6);
}

// A showing closed with the mouse over a button leaves no hot picture for the next one
TEST(MensajePer, TrasCerrarConElRatonLaImagenNoQuedaCaliente)
{
    TFo_MensajePer *d = MensajePer();
    // A copy of the real hot pictures, put back at the end so later tests see them.
    const ListaImagenes calientes = d->PngIL_BotonesHot;
    // Painting every hot picture magenta makes the hot state easy to tell from the normal one.
    for (QImage &imagen : d->PngIL_BotonesHot)
        imagen.fill(Qt::magenta);
    const auto imagenDe = [](const BotonGlow *Boton) {
        return Boton->icon().pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QImage bajoElRaton, siguiente;
    Muestra(QStringLiteral("Uno"), 0, [&](QWidget *) {
        BotonGlow *aceptar = Vista().botones[0];
        // Sending the enter event directly makes the button take its hot picture without moving a
        // real mouse.
        QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), aceptar->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(aceptar, &entra);
        bajoElRaton = imagenDe(aceptar);
        QTest::mouseClick(aceptar, Qt::LeftButton);
    });
    Muestra(QStringLiteral("Dos"), 0, [&](QWidget *) {
        siguiente = imagenDe(Vista().botones[0]);
        QTest::mouseClick(Vista().botones[0], Qt::LeftButton);
    });
    // Refreshing the button after restoring the list stops a magenta picture from lingering into
    // later tests.
    d->PngIL_BotonesHot = calientes;
    Vista().botones[0]->ActualizaImagen();
    const QImage magenta = [] {
        QImage i(20, 20, QImage::Format_ARGB32);
        i.fill(Qt::magenta);
        return i;
    }();
    EXPECT_EQ(bajoElRaton, magenta) << "the hot picture under the mouse";
    EXPECT_NE(siguiente, magenta);
}

// Qt's own dialogs and buttons speak Spanish
TEST(AplicacionTzm, TextosDeQtEnEspanol)
{
    // The application installs Spanish translations for Qt's own texts, so standard button boxes
    // show them.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QDialogButtonBox botones(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(botones.button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')), QStringLiteral("Abrir"));
}

TEST(MensajePer, NoSePuedeMostrarDosVecesALaVez)
{
    bool lanzo = false;
    Muestra(QStringLiteral("Primero"), 0, [&](QWidget *) {
        try {
            // A second showing started while the first is open is expected to throw runtime_error
            // and leave the open one unchanged.
            MensajeInfo(QStringLiteral("Segundo"));
        } catch (const std::runtime_error &) {
            lanzo = true;
        }
        QTest::mouseClick(Vista().botones[0], Qt::LeftButton);
    });
    EXPECT_TRUE(lanzo);
    EXPECT_EQ(Vista().texto->text(), QStringLiteral("Primero"));
}

// ---- the handler of errors that no code handles ----

class ErroresNoAtendidos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first call to MensajePer installs the unhandled-error handler that these tests rely
        // on.
        MensajePer();   // installs the handler
        agrega(QStringLiteral("BB_Falla"), [] { throw std::runtime_error("No se puede leer el archivo X"); });
        // A thrown value that is not a std::exception, to check how the handler names where it
        // happened.
        agrega(QStringLiteral("BB_Rara"), [] { throw 42; });
        agrega(QStringLiteral("BB_Cuenta"), [this] { ++cuenta_; });
        ventana_.show();
    }

    QPushButton *agrega(const QString &Nombre, std::function<void()> Accion)
    {
        auto *b = new QPushButton(Nombre, &ventana_);
        b->setObjectName(Nombre);
        // The child count already includes the new button, so buttons land at y 30, 60 and 90.
        b->move(0, 30 * static_cast<int>(ventana_.children().size()));
        // Handed to the handler at the slot's own boundary, as every slot of the program is
        QObject::connect(b, &QPushButton::clicked, b, [b, Accion = std::move(Accion)] { Protege(b, Accion); });
        return b;
    }
    // Finds a fixture button by the object name given in agrega.
    QPushButton *boton(const char *Nombre) { return ventana_.findChild<QPushButton *>(QString::fromLatin1(Nombre)); }

    // Owns the buttons as its children; they go with it when the fixture ends.
    QWidget ventana_;
    int cuenta_ = 0;
};

TEST_F(ErroresNoAtendidos, SeMuestraBajoErrorYElProgramaSigue)
{
    {
        GuionRespuestas guion;
        guion.Responde(1);
        // The thrown text becomes the message, shown as kind 16 (error icon, Aceptar) under the
        // title "Error".
        QTest::mouseClick(boton("BB_Falla"), Qt::LeftButton);
        ASSERT_EQ(guion.Preguntas().size(), 1u);
        EXPECT_EQ(guion.Preguntas()[0].Texto, QStringLiteral("No se puede leer el archivo X"));
        EXPECT_EQ(guion.Preguntas()[0].Titulo, QStringLiteral("Error"));
        EXPECT_EQ(guion.Preguntas()[0].Tipo, 16);
        Vista v;
        EXPECT_EQ(v.Visibles(), std::vector<std::string>{"Aceptar"});
        EXPECT_EQ(v.icono->pixmap().toImage(), QPixmap::fromImage(v.d->PngIL_iconos[1]).toImage());
    }
    // A later click still runs its slot, so the error did not stop event handling.
    QTest::mouseClick(boton("BB_Cuenta"), Qt::LeftButton);
    EXPECT_EQ(cuenta_, 1) << "the program keeps handling events";
}

TEST_F(ErroresNoAtendidos, ConElDialogoReal)
{
    QString titulo;
    QString texto;
    // No script here: the real dialog is shown, read and dismissed by its Aceptar.
    CuandoAparezca([&](QWidget *w) {
        titulo = w->windowTitle();
        texto = Vista().texto->text();
        QTest::mouseClick(Vista().botones[0], Qt::LeftButton);
    });
    QTest::mouseClick(boton("BB_Falla"), Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Error"));
    EXPECT_EQ(texto, QStringLiteral("No se puede leer el archivo X"));
    QTest::mouseClick(boton("BB_Cuenta"), Qt::LeftButton);
    EXPECT_EQ(cuenta_, 1);
}

TEST_F(ErroresNoAtendidos, LosErroresDeArranqueVanAlMismoManejador)
{
    // Startup errors reach ReportaError; routing them to MuestraTextoError gives them the same
    // dialog. The empty handler is set again straight after so later tests do not inherit it.
    InstalaManejadorError(MuestraTextoError);
    GuionRespuestas guion;
    ReportaError(std::runtime_error("No se puede leer el archivo DirTemp.txt"));
    InstalaManejadorError({});
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].Texto, QStringLiteral("No se puede leer el archivo DirTemp.txt"));
    EXPECT_EQ(guion.Preguntas()[0].Titulo, QStringLiteral("Error"));
    EXPECT_EQ(guion.Preguntas()[0].Tipo, 16);
}

TEST_F(ErroresNoAtendidos, UnErrorQueNoEsStdExceptionNombraDondeOcurrio)
{
    GuionRespuestas guion;
    QTest::mouseClick(boton("BB_Rara"), Qt::LeftButton);
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    // For a value that is not a std::exception the text names the class and object name of the
    // sender.
    EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QStringLiteral("QPushButton BB_Rara")))
        << guion.Preguntas()[0].Texto.toStdString();
}

// No error crosses Qt's frames on its way to the handler: every one was handed over where it
// was thrown (the application's notify() counts what still reaches it)
TEST_F(ErroresNoAtendidos, NingunErrorCruzaLosMarcosDeQt)
{
    // ExcepcionesSinProteger counts errors that reach the application's notify(); an unchanged
    // count means Protege caught both at the slot.
    const int antes = ExcepcionesSinProteger();
    GuionRespuestas guion;
    // Responde returns the script, so answers chain; one answer is queued per expected error.
    guion.Responde(1).Responde(1);
    QTest::mouseClick(boton("BB_Falla"), Qt::LeftButton);
    QTest::mouseClick(boton("BB_Rara"), Qt::LeftButton);
    EXPECT_EQ(guion.Preguntas().size(), 2u);
    EXPECT_EQ(ExcepcionesSinProteger(), antes);
}

TEST(AppException, SiElDialogoFallaPasaAlManejadorAnterior)
{
    MensajePer();
    // Kept so the shared handler can be put back at the end.
    const ManejadorExcepciones compartido = ManejadorActual();
    std::vector<std::string> anteriores;
    AsignaManejador([&](QObject *, const std::exception &e) { anteriores.emplace_back(e.what()); });
    {
        // A new dialog takes over the handler and remembers the one it replaced; with the script
        // set to fail, the error goes on to that earlier handler.
        TFo_MensajePer propio;
        GuionRespuestas guion;
        guion.Falla("diálogo roto");
        MuestraExcepcion(nullptr, std::runtime_error("original"));
        EXPECT_EQ(anteriores, std::vector<std::string>{"original"});
    }
    // Freed: the handler it replaced is in force again.
    MuestraExcepcion(nullptr, std::runtime_error("después"));
    EXPECT_EQ(anteriores, (std::vector<std::string>{"original", "después"}));
    AsignaManejador(compartido);
}

TEST(AppException, SinManejadorAnteriorVaALaCajaDelSistema)
{
    TFo_MensajePer propio;
    // With no earlier handler and a failing dialog, the error falls back to a QMessageBox titled
    // "Error" with the error's text.
    propio.ExcepcionAnterior = nullptr;
    QString titulo;
    QString texto;
    CuandoAparezca([&](QWidget *w) {
        titulo = w->windowTitle();
        if (auto *caja = qobject_cast<QMessageBox *>(w))
            texto = caja->text();
        w->close();
    });
    {
        GuionRespuestas guion;
        guion.Falla("diálogo roto");
        propio.AppException(nullptr, std::runtime_error("Tabla bloqueada"));
    }
    EXPECT_EQ(titulo, QStringLiteral("Error"));
    EXPECT_EQ(texto, QStringLiteral("Tabla bloqueada"));
}

// ---- the answer seam itself ----

TEST(GuionRespuestas, ResponderEnOrdenYSinGuionComoLaCaja)
{
    GuionRespuestas guion;
    // Answers are used in the order queued, one per showing.
    guion.Responde(6).Responde(2);
    EXPECT_EQ(MensajeDlg(QStringLiteral("¿Uno?"), QStringLiteral("Confirme"), 292), 6);
    EXPECT_EQ(MensajeDlg(QStringLiteral("¿Dos?"), QStringLiteral("Confirme"), 3), 2);
    EXPECT_EQ(guion.Pendientes(), 0u);
    // When the script has no answer left, the showing returns 7, as closing the window does.
    EXPECT_EQ(MensajeInfo(QStringLiteral("Sin guion")), 7) << "an unscripted showing is closed";
    ASSERT_EQ(guion.Preguntas().size(), 3u);
    EXPECT_EQ(guion.Preguntas()[1].Texto, QStringLiteral("¿Dos?"));
    EXPECT_EQ(guion.Preguntas()[1].Tipo, 3);
    EXPECT_EQ(guion.Preguntas()[2].De, Pregunta::Dialogo::Mensaje);
    // Only one script may be alive at a time; building a second throws logic_error.
    EXPECT_THROW(GuionRespuestas otro, std::logic_error);
}

}   // namespace

// The pictures come from sheets drawn when the program is built: each one is its own SVG source,
// in the order the dialog uses them (a picture missing from the sheet would be transparent), at
// 1x and again drawn at twice the side for screens of a ratio above 1
TEST(MensajePer, ImagenesSonLasDeSusFuentesEnSuOrden)
{
    struct Caso {
        ListaImagenes imagenes;
        std::vector<const char *> fuentes;
        // Side of a 1x picture: 20 for buttons, 42 for icons (the icon's geometry in the layout
        // tests).
        int lado;
    };
    const Caso casos[] = {
        {ImagenesBotonesMensaje(),
         {"boton_Dunny", "boton_Aceptar", "boton_Cancelar", "boton_Abortar", "boton_Reintentar", "boton_Ignorar",
          "boton_Si", "boton_No"},
         20},
        {IconosMensaje(), {"icono_cruz", "icono_error", "icono_pregunta", "icono_advertencia", "icono_informacion"}, 42},
    };
    for (const Caso &c : casos) {
        // Each list holds one 1x picture and one twice-the-side picture per source, in source
        // order.
        ASSERT_EQ(c.imagenes.size(), static_cast<qsizetype>(c.fuentes.size()));
        ASSERT_EQ(c.imagenes.Dobles.size(), static_cast<qsizetype>(c.fuentes.size()));
        for (const int escala : {1, 2}) {
            const int lado = c.lado * escala;
            for (std::size_t i = 0; i < c.fuentes.size(); ++i) {
                const auto indice = static_cast<qsizetype>(i);
                const QImage imagen = escala == 1 ? c.imagenes[indice] : c.imagenes.Doble(indice);
                ASSERT_EQ(imagen.size(), QSize(lado, lado)) << c.fuentes[i] << " x" << escala;
                EXPECT_EQ(imagen.format(), QImage::Format_ARGB32) << c.fuentes[i];
                // The reference is the SVG rendered antialiased onto a transparent ARGB32 image of
                // the same side.
                QImage esperada(lado, lado, QImage::Format_ARGB32);
                esperada.fill(Qt::transparent);
                QSvgRenderer svg(QStringLiteral(TZM_SVG_DIALOGOS "/%1.svg").arg(QLatin1String(c.fuentes[i])));
                ASSERT_TRUE(svg.isValid()) << c.fuentes[i];
                {
                    QPainter p(&esperada);
                    p.setRenderHint(QPainter::Antialiasing);
                    svg.render(&p);
                }
                // The largest channel difference must stay within 2, and the opaque pixel counts
                // must match, so a transparent picture standing in for a drawn source fails. The
                // first button source renders blank, so both counts are zero for it.
                int diferencia = 0, opacos = 0, opacosFuente = 0;
                for (int y = 0; y < lado; ++y)
                    for (int x = 0; x < lado; ++x) {
                        const QColor a = imagen.pixelColor(x, y), b = esperada.pixelColor(x, y);
                        diferencia = std::max({diferencia, std::abs(a.alpha() - b.alpha()), std::abs(a.red() - b.red()),
                                               std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                        opacos += a.alpha() > 0;
                        opacosFuente += b.alpha() > 0;
                    }
                EXPECT_LE(diferencia, 2) << c.fuentes[i] << " x" << escala;
                EXPECT_EQ(opacos, opacosFuente) << c.fuentes[i] << " x" << escala;   // the first button is blank by design
            }
        }
    }
}

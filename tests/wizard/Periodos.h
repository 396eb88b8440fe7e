// What the periods-page and lookup tests share: the wizard on a counting-flow demo database,
// connected through its own connect step and moved to the periods page with "Definir
// periodos"; a second connection of the test's own to look at and prepare the stored rows.
#pragma once

#include "tests/dialogs/Comun.h"
#include "tests/wizard/Conexion.h"

#include "dialogs/Fo_Ayuda.h"
#include "ui_Fo_Ayuda.h"
#include "tests/wizard/ControlesPeriodos.h"
#include "campus/Periodos.h"

#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PaginaPeriodos : public Conexion {
protected:
    void SetUp() override
    {
        Conexion::SetUp();
        if (HasFatalFailure())
            return;
        conteo_ = OtraBase("S");
        directa_.abre(conteo_->parametros());
        Muestra();
        ASSERT_NE(Fo_Ayuda, nullptr);
        ConectaComo(DeCp1252(conteo_->servidor()), QStringLiteral("CONTEO"));
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        ui().RB_Opcion1->setChecked(true);
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        ASSERT_EQ(registrar_->Paso(), 6);
        ASSERT_TRUE(pagina().isVisible());
    }

    void TearDown() override
    {
        directa_.cierra();
        conteo_.reset();
        Conexion::TearDown();
    }

    // The page (its routines) and its controls by name
    TPa_Periodos &pagina() { return BuscaPaginaPeriodos(*registrar_); }
    // Found at each call: a test may start a new run of the wizard, with a page of its own
    ControlesPeriodos p() { return ControlesPeriodos(pagina()); }

    void Pulsa(QAbstractButton *Boton)
    {
        ASSERT_TRUE(Boton->isEnabled()) << Boton->objectName().toStdString();
        QTest::mouseClick(Boton, Qt::LeftButton);
    }

    // Runs a statement on the test's own connection
    void Sql(const std::string &Texto)
    {
        bd::Consulta q(directa_, Texto);
        q.ejecuta();
    }

    // A period stored directly, cycles given as "2019-1"
    void GuardaPeriodo(const std::string &Clave, const std::string &Descripcion,
                       const std::vector<std::string> &Ciclos = {})
    {
        bd::Procedimiento sp(directa_);
        Periodo periodo;
        periodo.Clave = Clave;
        periodo.Descripcion = Descripcion;
        for (const auto &c : Ciclos)
            periodo.Ciclos.push_back(CicloDeTexto(c));
        GrabaPeriodo(directa_, sp, periodo, AhoraFechaHora());
    }

    // The stored cycle rows of a period: "NR:cycle" in NR order
    std::vector<std::string> Detalle(const std::string &Clave)
    {
        bd::Consulta q(directa_, "SELECT NR, CICLO, SUBCICLO FROM PERIODOSCONTEO_DET WHERE PERIODO = :P ORDER BY NR");
        q.asigna("P", Clave);
        q.abre();
        std::vector<std::string> filas;
        for (std::size_t i = 0; i < q.numFilas(); ++i)
            filas.push_back(q.valor(i, "NR").comoTexto() + ":" + q.valor(i, "CICLO").comoTexto() + "-"
                            + q.valor(i, "SUBCICLO").comoTexto());
        return filas;
    }

    // The stored row of a period as one text ("" when there is none)
    std::string Fila(const std::string &Clave)
    {
        bd::Consulta q(directa_,
                       "SELECT CLAVE, DESCRIPCION, STATUS, FECHA, HORA, MOTIVO FROM PERIODOSCONTEO WHERE CLAVE = :P");
        q.asigna("P", Clave);
        q.abre();
        if (q.numFilas() == 0)
            return {};
        std::string t;
        for (std::size_t c = 0; c < q.columnas().size(); ++c) {
            const bd::Valor &v = q.valor(0, c);
            if (v.esFecha()) {
                const bd::FechaHora f = v.comoFecha();
                t += std::to_string(f.tm_year) + "." + std::to_string(f.tm_yday) + "." + std::to_string(f.tm_hour) + ":"
                    + std::to_string(f.tm_min) + ":" + std::to_string(f.tm_sec);
            } else {
                t += v.esNulo() ? "<nulo>" : v.comoTexto();
            }
            t += "|";
        }
        return t;
    }

    static QStringList Lista(const QListWidget *L)
    {
        QStringList t;
        for (int i = 0; i < L->count(); ++i)
            t << L->item(i)->text();
        return t;
    }

    static void Selecciona(QListWidget *L, const QString &Texto)
    {
        const auto hallados = L->findItems(Texto, Qt::MatchExactly);
        ASSERT_EQ(hallados.size(), 1) << Texto.toStdString();
        L->setCurrentItem(hallados.front());
        hallados.front()->setSelected(true);
    }

    // A drop on a list, whatever was dragged (the real handler on the list's viewport)
    static void Suelta(QListWidget *Blanco)
    {
        QMimeData datos;
        datos.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        const QPoint punto = Blanco->viewport()->rect().center();
        QDragEnterEvent entra(punto, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Blanco->viewport(), &entra);
        EXPECT_TRUE(entra.isAccepted());
        QDropEvent suelta(QPointF(punto), Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Blanco->viewport(), &suelta);
        EXPECT_TRUE(suelta.isAccepted());
        EXPECT_NE(suelta.dropAction(), Qt::MoveAction) << "the source would take its entry out a second time";
    }

    // A double click on an entry: the press and the double click the view receives
    static void DobleClic(QAbstractItemView *Vista, const QModelIndex &Indice)
    {
        const QPointF punto = Vista->visualRect(Indice).center();
        const QPointF global = Vista->viewport()->mapToGlobal(punto);
        QMouseEvent presiona(QEvent::MouseButtonPress, punto, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Vista->viewport(), &presiona);
        QMouseEvent suelta(QEvent::MouseButtonRelease, punto, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Vista->viewport(), &suelta);
        QMouseEvent doble(QEvent::MouseButtonDblClick, punto, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Vista->viewport(), &doble);
        QMouseEvent fin(QEvent::MouseButtonRelease, punto, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Vista->viewport(), &fin);
    }

    // Types T as keys with their text, accented letters included
    static void Teclea(QWidget *Control, const QString &T)
    {
        for (const QChar c : T)
            QTest::sendKeyEvent(QTest::Click, Control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // The next control of Lista that Tab reaches from Desde, skipping the ones outside it
    static QWidget *SiguienteEnTab(QWidget *Desde, const std::vector<QWidget *> &Lista)
    {
        for (QWidget *w = Desde->nextInFocusChain(); w && w != Desde; w = w->nextInFocusChain())
            if (std::find(Lista.begin(), Lista.end(), w) != Lista.end())
                return w;
        return nullptr;
    }

    // Every cycle of the demo database, newest first
    static QStringList TodosLosCiclos()
    {
        QStringList t;
        for (int c = 2025; c >= 2018; --c)
            for (int s = 3; s >= 1; --s)
                t << QStringLiteral("%1-%2").arg(c).arg(s);
        return t;
    }

    std::unique_ptr<prueba::BaseDePrueba> conteo_;
    bd::Conexion directa_;
};

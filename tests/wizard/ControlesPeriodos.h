// The periods page of a wizard window and its controls, found by the names the form gives
// them (the page keeps its own members private): what the periods tests and screenshots drive.
#pragma once

#include "wizard/Pa_Periodos.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>
#include <string>

// The page, made once at its first showing; throws while it has not been made
inline TPa_Periodos &BuscaPaginaPeriodos(QWidget &Ventana)
{
    auto *pagina = Ventana.findChild<TPa_Periodos *>(QStringLiteral("Pa_Periodos"));
    if (pagina == nullptr)
        throw std::runtime_error("la página de periodos no está hecha");
    return *pagina;
}

class ControlesPeriodos {
    QWidget &pagina_;   // first: the members below are found in it

    template <class T>
    T *Busca(const char *Nombre) const
    {
        auto *control = pagina_.findChild<T *>(QString::fromLatin1(Nombre));
        if (control == nullptr)
            throw std::runtime_error(std::string("la página de periodos no tiene ") + Nombre);
        return control;
    }

public:
    explicit ControlesPeriodos(QWidget &Pagina) : pagina_(Pagina) {}

    QLabel *La_PeriodoClave = Busca<QLabel>("La_PeriodoClave");
    QLineEdit *Ed_PeriodoClave = Busca<QLineEdit>("Ed_PeriodoClave");
    QLineEdit *Ed_PeriodoDescripcion = Busca<QLineEdit>("Ed_PeriodoDescripcion");
    QListWidget *LB_Ciclos = Busca<QListWidget>("LB_Ciclos");
    QListWidget *LB_Periodo = Busca<QListWidget>("LB_Periodo");
    QPushButton *BB_TodosDerecha = Busca<QPushButton>("BB_TodosDerecha");
    QPushButton *BB_Derecha = Busca<QPushButton>("BB_Derecha");
    QPushButton *BB_Izquierda = Busca<QPushButton>("BB_Izquierda");
    QPushButton *BB_TodosIzquierda = Busca<QPushButton>("BB_TodosIzquierda");
    QLineEdit *Ed_Status = Busca<QLineEdit>("Ed_Status");
    QLineEdit *Ed_FechaStatus = Busca<QLineEdit>("Ed_FechaStatus");
    QLineEdit *Ed_HoraStatus = Busca<QLineEdit>("Ed_HoraStatus");
    QPushButton *BB_Agregar = Busca<QPushButton>("BB_Agregar");
    QPushButton *BB_Eliminar = Busca<QPushButton>("BB_Eliminar");
    QPushButton *BB_Modificar = Busca<QPushButton>("BB_Modificar");
    QPushButton *BB_Grabar = Busca<QPushButton>("BB_Grabar");
    QPushButton *BB_Cancel = Busca<QPushButton>("BB_Cancel");
    QPushButton *BB_Buscar = Busca<QPushButton>("BB_Buscar");
    QPushButton *BB_GenerarPeriodos = Busca<QPushButton>("BB_GenerarPeriodos");
};

// The connect step's page (Pa_Datos1): the database path with its list of known databases
// (SERVER.TXT), "…", "Conectar", "Probar", "Respaldar" and "Restaurar", and the server name.
#pragma once

#include "campus/Servidores.h"
#include "wizard/PaginaAsistente.h"

#include "ui_Pa_Conexion.h"

#include <QString>

#include <functional>

class TPa_Conexion : public PaginaAsistente {
    Q_OBJECT

public:
    explicit TPa_Conexion(QWidget *Padre);

    // Asked before each write to the database: the embedded file is still the one connected.
    // The window answers (and goes back to this step when it is not).
    std::function<bool()> CompruebaArchivo = [] { return true; };

    // The path the box shows
    QString Ruta() const;
    void EnfocaRuta();
    // The database is open and the path box has shown only the path it was opened with since
    bool ConectadoALaRuta() const;
    // The window closed the connection: the page forgets it
    void Desconectada();

    void CargaServidores();
    void GuardaServidores();
    void EscribeServidores();
    // "Respaldar" works while the database shown is the one connected
    void ActualizaBotonesRespaldo();

    void Observa(QObject *Objeto, QEvent *Evento) override;
    void ListaTomaTecla(QComboBox *Combo, int Tecla) override;
    void TeclaDeLista(QComboBox *Combo, int Tecla) override;
    bool TeclaEn(QWidget *Receptor, int Tecla) override;

signals:
    // "Conectar" opened the database (the campus pages fill themselves from it)
    void conectada();

public slots:
    void BB_ConectarClick();
    void BB_ProbarClick();
    void BB_RespaldarClick();
    void BB_RestaurarClick();
    void Button1Click();
    void CB_DirDatSelect(int Indice);
    void CB_DirDatChange(const QString &Texto);
    void Ed_AliasServerExit();

private:
    // "Probar" beside "Conectar": checks the path in a child process; the wizard stays as it is
    void CreaBotonProbar();
    void CreaBotonesRespaldo();
    void CB_DirDatKeyDown(int Tecla);

    Ui::PaConexion ui_;
    ListaServidores servidores_;   // SERVER.TXT as last read, with this run's entry
    bool eligiendoRuta_ = false;   // an entry of the path list is being picked
    QString rutaConectada_;        // the path of the last "Conectar" that succeeded
    // The path box has shown another path since: the campus pages wait for "Conectar"
    bool rutaCambiada_ = false;
};

// The wizard's controls as the tests reach them: by their names, among the window's children
// (the pages own their controls and show none). Made for one moment: a page made later is
// found by another.
#pragma once

#include "dialogs/Controles.h"
#include "wizard/Fo_Registrar.h"

#include <QCheckBox>
#include <QHash>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

struct ControlesAsistente {
    explicit ControlesAsistente(TFo_Registrar &Ventana)
    {
        // The window still makes its campus and options pages on this call
        Ventana.ui();
        // One walk over the window's children, then a look-up per name
        QHash<QString, QWidget *> porNombre;
        for (QWidget *w : Ventana.findChildren<QWidget *>())
            porNombre.insert(w->objectName(), w);
        const auto Busca = [&porNombre]<class T>(const char *Nombre) {
            return qobject_cast<T *>(porNombre.value(QLatin1String(Nombre)));
        };
        Pa_Superior = Busca.template operator()<QFrame>("Pa_Superior");
        Label1 = Busca.template operator()<QLabel>("Label1");
        Label2 = Busca.template operator()<QLabel>("Label2");
        Image1 = Busca.template operator()<QLabel>("Image1");
        Pa_Fondo = Busca.template operator()<QFrame>("Pa_Fondo");
        Pa_Opciones = Busca.template operator()<QFrame>("Pa_Opciones");
        Pa_Datos2 = Busca.template operator()<QFrame>("Pa_Datos2");
        Pa_Datos3 = Busca.template operator()<QFrame>("Pa_Datos3");
        Pa_Datos4 = Busca.template operator()<QFrame>("Pa_Datos4");
        Pa_Periodos = Busca.template operator()<QFrame>("Pa_Periodos");
        Panel1 = Busca.template operator()<QFrame>("Panel1");
        Linea = Busca.template operator()<QFrame>("Linea");
        Label22 = Busca.template operator()<QLabel>("Label22");
        BB_Anterior = Busca.template operator()<BotonGlow>("BB_Anterior");
        BB_Siguiente = Busca.template operator()<BotonGlow>("BB_Siguiente");
        BB_Cancelar = Busca.template operator()<BotonGlow>("BB_Cancelar");
        Pa_Datos1 = Busca.template operator()<QFrame>("Pa_Datos1");
        Label3 = Busca.template operator()<QLabel>("Label3");
        CB_DirDat = Busca.template operator()<QComboBox>("CB_DirDat");
        Button1 = Busca.template operator()<QPushButton>("Button1");
        BB_Conectar = Busca.template operator()<BotonGlow>("BB_Conectar");
        Label35 = Busca.template operator()<QLabel>("Label35");
        Ed_AliasServer = Busca.template operator()<QLineEdit>("Ed_AliasServer");
        RG_Opciones = Busca.template operator()<QGroupBox>("RG_Opciones");
        RB_Opcion0 = Busca.template operator()<QRadioButton>("RB_Opcion0");
        RB_Opcion1 = Busca.template operator()<QRadioButton>("RB_Opcion1");
        RB_Opcion2 = Busca.template operator()<QRadioButton>("RB_Opcion2");
        Label5 = Busca.template operator()<QLabel>("Label5");
        Ed_Nombre_3 = Busca.template operator()<QLineEdit>("Ed_Nombre_3");
        La_1 = Busca.template operator()<QLabel>("La_1");
        Ed_Nombre1 = Busca.template operator()<QLineEdit>("Ed_Nombre1");
        La_2 = Busca.template operator()<QLabel>("La_2");
        Ed_Nombre2 = Busca.template operator()<QLineEdit>("Ed_Nombre2");
        La_3 = Busca.template operator()<QLabel>("La_3");
        Ed_Domicilio = Busca.template operator()<QLineEdit>("Ed_Domicilio");
        La_4 = Busca.template operator()<QLabel>("La_4");
        Ed_NoExt = Busca.template operator()<QLineEdit>("Ed_NoExt");
        La_5 = Busca.template operator()<QLabel>("La_5");
        Ed_NoInt = Busca.template operator()<QLineEdit>("Ed_NoInt");
        La_6 = Busca.template operator()<QLabel>("La_6");
        Ed_RefDom = Busca.template operator()<QLineEdit>("Ed_RefDom");
        La_7 = Busca.template operator()<QLabel>("La_7");
        Ed_CP = Busca.template operator()<QLineEdit>("Ed_CP");
        La_8 = Busca.template operator()<QLabel>("La_8");
        Ed_Colonia = Busca.template operator()<QLineEdit>("Ed_Colonia");
        La_9 = Busca.template operator()<QLabel>("La_9");
        Ed_Municipio = Busca.template operator()<QLineEdit>("Ed_Municipio");
        La_10 = Busca.template operator()<QLabel>("La_10");
        Ed_Ciudad = Busca.template operator()<QLineEdit>("Ed_Ciudad");
        La_11 = Busca.template operator()<QLabel>("La_11");
        Ed_Estado = Busca.template operator()<QLineEdit>("Ed_Estado");
        La_12 = Busca.template operator()<QLabel>("La_12");
        Co_Pais = Busca.template operator()<QComboBox>("Co_Pais");
        GB_Plantel = Busca.template operator()<QGroupBox>("GB_Plantel");
        La_13 = Busca.template operator()<QLabel>("La_13");
        Ed_Nombre_1 = Busca.template operator()<QLineEdit>("Ed_Nombre_1");
        La_14 = Busca.template operator()<QLabel>("La_14");
        Ed_Nombre_2 = Busca.template operator()<QLineEdit>("Ed_Nombre_2");
        La_15 = Busca.template operator()<QLabel>("La_15");
        Ed_Domicilio_ = Busca.template operator()<QLineEdit>("Ed_Domicilio_");
        La_16 = Busca.template operator()<QLabel>("La_16");
        Ed_RefDom2 = Busca.template operator()<QLineEdit>("Ed_RefDom2");
        La_17 = Busca.template operator()<QLabel>("La_17");
        Ed_CP2 = Busca.template operator()<QLineEdit>("Ed_CP2");
        La_18 = Busca.template operator()<QLabel>("La_18");
        Ed_Colonia2 = Busca.template operator()<QLineEdit>("Ed_Colonia2");
        La_19 = Busca.template operator()<QLabel>("La_19");
        Ed_Municipio2 = Busca.template operator()<QLineEdit>("Ed_Municipio2");
        La_20 = Busca.template operator()<QLabel>("La_20");
        Ed_Ciudad2 = Busca.template operator()<QLineEdit>("Ed_Ciudad2");
        La_21 = Busca.template operator()<QLabel>("La_21");
        Ed_Estado2 = Busca.template operator()<QLineEdit>("Ed_Estado2");
        La_22 = Busca.template operator()<QLabel>("La_22");
        Ed_Pais = Busca.template operator()<QLineEdit>("Ed_Pais");
        La_23 = Busca.template operator()<QLabel>("La_23");
        Ed_Lada = Busca.template operator()<QLineEdit>("Ed_Lada");
        La_24 = Busca.template operator()<QLabel>("La_24");
        Ed_Telefonos = Busca.template operator()<QLineEdit>("Ed_Telefonos");
        La_25 = Busca.template operator()<QLabel>("La_25");
        Ed_Fax = Busca.template operator()<QLineEdit>("Ed_Fax");
        La_26 = Busca.template operator()<QLabel>("La_26");
        Ed_Email = Busca.template operator()<QLineEdit>("Ed_Email");
        La_27 = Busca.template operator()<QLabel>("La_27");
        Ed_WebSite = Busca.template operator()<QLineEdit>("Ed_WebSite");
        La_28 = Busca.template operator()<QLabel>("La_28");
        Ed_Registro1 = Busca.template operator()<QLineEdit>("Ed_Registro1");
        La_29 = Busca.template operator()<QLabel>("La_29");
        Ed_Registro2 = Busca.template operator()<QLineEdit>("Ed_Registro2");
        La_30 = Busca.template operator()<QLabel>("La_30");
        Ed_Registro3 = Busca.template operator()<QLineEdit>("Ed_Registro3");
        BB_RegimenFiscal = Busca.template operator()<QPushButton>("BB_RegimenFiscal");
        La_31 = Busca.template operator()<QLabel>("La_31");
        Ed_Representante = Busca.template operator()<QLineEdit>("Ed_Representante");
        La_32 = Busca.template operator()<QLabel>("La_32");
        Ed_Puesto = Busca.template operator()<QLineEdit>("Ed_Puesto");
        Label21 = Busca.template operator()<QLabel>("Label21");
        Ch_TzmXXI = Busca.template operator()<QCheckBox>("Ch_TzmXXI");
    }

    QFrame *Pa_Superior = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Pa_Fondo = nullptr;
    QFrame *Pa_Opciones = nullptr;
    QFrame *Pa_Datos2 = nullptr;
    QFrame *Pa_Datos3 = nullptr;
    QFrame *Pa_Datos4 = nullptr;
    QFrame *Pa_Periodos = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Linea = nullptr;
    QLabel *Label22 = nullptr;
    BotonGlow *BB_Anterior = nullptr;
    BotonGlow *BB_Siguiente = nullptr;
    BotonGlow *BB_Cancelar = nullptr;
    QFrame *Pa_Datos1 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *CB_DirDat = nullptr;
    QPushButton *Button1 = nullptr;
    BotonGlow *BB_Conectar = nullptr;
    QLabel *Label35 = nullptr;
    QLineEdit *Ed_AliasServer = nullptr;
    QGroupBox *RG_Opciones = nullptr;
    QRadioButton *RB_Opcion0 = nullptr;
    QRadioButton *RB_Opcion1 = nullptr;
    QRadioButton *RB_Opcion2 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Ed_Nombre_3 = nullptr;
    QLabel *La_1 = nullptr;
    QLineEdit *Ed_Nombre1 = nullptr;
    QLabel *La_2 = nullptr;
    QLineEdit *Ed_Nombre2 = nullptr;
    QLabel *La_3 = nullptr;
    QLineEdit *Ed_Domicilio = nullptr;
    QLabel *La_4 = nullptr;
    QLineEdit *Ed_NoExt = nullptr;
    QLabel *La_5 = nullptr;
    QLineEdit *Ed_NoInt = nullptr;
    QLabel *La_6 = nullptr;
    QLineEdit *Ed_RefDom = nullptr;
    QLabel *La_7 = nullptr;
    QLineEdit *Ed_CP = nullptr;
    QLabel *La_8 = nullptr;
    QLineEdit *Ed_Colonia = nullptr;
    QLabel *La_9 = nullptr;
    QLineEdit *Ed_Municipio = nullptr;
    QLabel *La_10 = nullptr;
    QLineEdit *Ed_Ciudad = nullptr;
    QLabel *La_11 = nullptr;
    QLineEdit *Ed_Estado = nullptr;
    QLabel *La_12 = nullptr;
    QComboBox *Co_Pais = nullptr;
    QGroupBox *GB_Plantel = nullptr;
    QLabel *La_13 = nullptr;
    QLineEdit *Ed_Nombre_1 = nullptr;
    QLabel *La_14 = nullptr;
    QLineEdit *Ed_Nombre_2 = nullptr;
    QLabel *La_15 = nullptr;
    QLineEdit *Ed_Domicilio_ = nullptr;
    QLabel *La_16 = nullptr;
    QLineEdit *Ed_RefDom2 = nullptr;
    QLabel *La_17 = nullptr;
    QLineEdit *Ed_CP2 = nullptr;
    QLabel *La_18 = nullptr;
    QLineEdit *Ed_Colonia2 = nullptr;
    QLabel *La_19 = nullptr;
    QLineEdit *Ed_Municipio2 = nullptr;
    QLabel *La_20 = nullptr;
    QLineEdit *Ed_Ciudad2 = nullptr;
    QLabel *La_21 = nullptr;
    QLineEdit *Ed_Estado2 = nullptr;
    QLabel *La_22 = nullptr;
    QLineEdit *Ed_Pais = nullptr;
    QLabel *La_23 = nullptr;
    QLineEdit *Ed_Lada = nullptr;
    QLabel *La_24 = nullptr;
    QLineEdit *Ed_Telefonos = nullptr;
    QLabel *La_25 = nullptr;
    QLineEdit *Ed_Fax = nullptr;
    QLabel *La_26 = nullptr;
    QLineEdit *Ed_Email = nullptr;
    QLabel *La_27 = nullptr;
    QLineEdit *Ed_WebSite = nullptr;
    QLabel *La_28 = nullptr;
    QLineEdit *Ed_Registro1 = nullptr;
    QLabel *La_29 = nullptr;
    QLineEdit *Ed_Registro2 = nullptr;
    QLabel *La_30 = nullptr;
    QLineEdit *Ed_Registro3 = nullptr;
    QPushButton *BB_RegimenFiscal = nullptr;
    QLabel *La_31 = nullptr;
    QLineEdit *Ed_Representante = nullptr;
    QLabel *La_32 = nullptr;
    QLineEdit *Ed_Puesto = nullptr;
    QLabel *Label21 = nullptr;
    QCheckBox *Ch_TzmXXI = nullptr;
};

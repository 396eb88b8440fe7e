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

// Holds raw, non-owning pointers into a live TFo_Registrar. Nothing here deletes them, so they are
// valid only while that window and its children exist. A copy of the struct points at the same
// widgets.
struct ControlesAsistente {
    // Takes the window by non-const reference because ConstruyePaginas changes it. Calling it
    // before the walk is what lets the look-ups below see the page controls; without it, every
    // field on those pages would stay null.
    explicit ControlesAsistente(TFo_Registrar &Ventana)
    {
        // The pages after the connect step, made as the first key or click would make them
        Ventana.ConstruyePaginas();
        // One walk over the window's children, then a look-up per name
        QHash<QString, QWidget *> porNombre;
        // findChildren recurses by default, so controls nested inside frames and group boxes are
        // collected too, not only the window's direct children.
        for (QWidget *w : Ventana.findChildren<QWidget *>())
            porNombre.insert(w->objectName(), w);
        // value() gives nullptr for a name not in the table. The names are plain ASCII literals,
        // so QLatin1String turns them into QString without loss.
        const auto Busca = [&porNombre](const char *Nombre) { return porNombre.value(QLatin1String(Nombre)); };
        // Each field is filled in two steps: a look-up by name, then a qobject_cast to the
        // declared type. The cast yields nullptr both when the name is missing and when the widget
        // found is of another class. No error is raised, so a renamed or retyped control shows up
        // only as a null pointer at its first use.
        Pa_Superior = qobject_cast<QFrame *>(Busca("Pa_Superior"));
        Label1 = qobject_cast<QLabel *>(Busca("Label1"));
        Label2 = qobject_cast<QLabel *>(Busca("Label2"));
        Image1 = qobject_cast<QLabel *>(Busca("Image1"));
        Pa_Fondo = qobject_cast<QFrame *>(Busca("Pa_Fondo"));
        Pa_Opciones = qobject_cast<QFrame *>(Busca("Pa_Opciones"));
        Pa_Datos2 = qobject_cast<QFrame *>(Busca("Pa_Datos2"));
        Pa_Datos3 = qobject_cast<QFrame *>(Busca("Pa_Datos3"));
        Pa_Datos4 = qobject_cast<QFrame *>(Busca("Pa_Datos4"));
        Pa_Periodos = qobject_cast<QFrame *>(Busca("Pa_Periodos"));
        Panel1 = qobject_cast<QFrame *>(Busca("Panel1"));
        Linea = qobject_cast<QFrame *>(Busca("Linea"));
        Label22 = qobject_cast<QLabel *>(Busca("Label22"));
        // These three buttons are cast to BotonGlow rather than QPushButton, so a widget of any
        // class not derived from BotonGlow under one of these names leaves the field null.
        BB_Anterior = qobject_cast<BotonGlow *>(Busca("BB_Anterior"));
        BB_Siguiente = qobject_cast<BotonGlow *>(Busca("BB_Siguiente"));
        BB_Cancelar = qobject_cast<BotonGlow *>(Busca("BB_Cancelar"));
        Pa_Datos1 = qobject_cast<QFrame *>(Busca("Pa_Datos1"));
        Label3 = qobject_cast<QLabel *>(Busca("Label3"));
        CB_DirDat = qobject_cast<QComboBox *>(Busca("CB_DirDat"));
        Button1 = qobject_cast<QPushButton *>(Busca("Button1"));
        BB_Conectar = qobject_cast<BotonGlow *>(Busca("BB_Conectar"));
        Label35 = qobject_cast<QLabel *>(Busca("Label35"));
        Ed_AliasServer = qobject_cast<QLineEdit *>(Busca("Ed_AliasServer"));
        // RG_Opciones is only located here. The three RB_Opcion fields are looked up by their own
        // names, not taken from the group box's children.
        RG_Opciones = qobject_cast<QGroupBox *>(Busca("RG_Opciones"));
        RB_Opcion0 = qobject_cast<QRadioButton *>(Busca("RB_Opcion0"));
        RB_Opcion1 = qobject_cast<QRadioButton *>(Busca("RB_Opcion1"));
        RB_Opcion2 = qobject_cast<QRadioButton *>(Busca("RB_Opcion2"));
        Label5 = qobject_cast<QLabel *>(Busca("Label5"));
        Ed_Nombre_3 = qobject_cast<QLineEdit *>(Busca("Ed_Nombre_3"));
        La_1 = qobject_cast<QLabel *>(Busca("La_1"));
        Ed_Nombre1 = qobject_cast<QLineEdit *>(Busca("Ed_Nombre1"));
        La_2 = qobject_cast<QLabel *>(Busca("La_2"));
        Ed_Nombre2 = qobject_cast<QLineEdit *>(Busca("Ed_Nombre2"));
        La_3 = qobject_cast<QLabel *>(Busca("La_3"));
        Ed_Domicilio = qobject_cast<QLineEdit *>(Busca("Ed_Domicilio"));
        La_4 = qobject_cast<QLabel *>(Busca("La_4"));
        Ed_NoExt = qobject_cast<QLineEdit *>(Busca("Ed_NoExt"));
        La_5 = qobject_cast<QLabel *>(Busca("La_5"));
        Ed_NoInt = qobject_cast<QLineEdit *>(Busca("Ed_NoInt"));
        La_6 = qobject_cast<QLabel *>(Busca("La_6"));
        Ed_RefDom = qobject_cast<QLineEdit *>(Busca("Ed_RefDom"));
        La_7 = qobject_cast<QLabel *>(Busca("La_7"));
        Ed_CP = qobject_cast<QLineEdit *>(Busca("Ed_CP"));
        La_8 = qobject_cast<QLabel *>(Busca("La_8"));
        Ed_Colonia = qobject_cast<QLineEdit *>(Busca("Ed_Colonia"));
        La_9 = qobject_cast<QLabel *>(Busca("La_9"));
        Ed_Municipio = qobject_cast<QLineEdit *>(Busca("Ed_Municipio"));
        La_10 = qobject_cast<QLabel *>(Busca("La_10"));
        Ed_Ciudad = qobject_cast<QLineEdit *>(Busca("Ed_Ciudad"));
        La_11 = qobject_cast<QLabel *>(Busca("La_11"));
        Ed_Estado = qobject_cast<QLineEdit *>(Busca("Ed_Estado"));
        La_12 = qobject_cast<QLabel *>(Busca("La_12"));
        Co_Pais = qobject_cast<QComboBox *>(Busca("Co_Pais"));
        // The second block of label and edit pairs starts here, with names ending in 2, _1, _2 or
        // an underscore (Ed_Domicilio_). Each must match the form's objectName exactly, suffix
        // included, or its field stays null.
        GB_Plantel = qobject_cast<QGroupBox *>(Busca("GB_Plantel"));
        La_13 = qobject_cast<QLabel *>(Busca("La_13"));
        Ed_Nombre_1 = qobject_cast<QLineEdit *>(Busca("Ed_Nombre_1"));
        La_14 = qobject_cast<QLabel *>(Busca("La_14"));
        Ed_Nombre_2 = qobject_cast<QLineEdit *>(Busca("Ed_Nombre_2"));
        La_15 = qobject_cast<QLabel *>(Busca("La_15"));
        Ed_Domicilio_ = qobject_cast<QLineEdit *>(Busca("Ed_Domicilio_"));
        La_16 = qobject_cast<QLabel *>(Busca("La_16"));
        Ed_RefDom2 = qobject_cast<QLineEdit *>(Busca("Ed_RefDom2"));
        La_17 = qobject_cast<QLabel *>(Busca("La_17"));
        Ed_CP2 = qobject_cast<QLineEdit *>(Busca("Ed_CP2"));
        La_18 = qobject_cast<QLabel *>(Busca("La_18"));
        Ed_Colonia2 = qobject_cast<QLineEdit *>(Busca("Ed_Colonia2"));
        La_19 = qobject_cast<QLabel *>(Busca("La_19"));
        Ed_Municipio2 = qobject_cast<QLineEdit *>(Busca("Ed_Municipio2"));
        La_20 = qobject_cast<QLabel *>(Busca("La_20"));
        Ed_Ciudad2 = qobject_cast<QLineEdit *>(Busca("Ed_Ciudad2"));
        La_21 = qobject_cast<QLabel *>(Busca("La_21"));
        Ed_Estado2 = qobject_cast<QLineEdit *>(Busca("Ed_Estado2"));
        La_22 = qobject_cast<QLabel *>(Busca("La_22"));
        Ed_Pais = qobject_cast<QLineEdit *>(Busca("Ed_Pais"));
        La_23 = qobject_cast<QLabel *>(Busca("La_23"));
        Ed_Lada = qobject_cast<QLineEdit *>(Busca("Ed_Lada"));
        La_24 = qobject_cast<QLabel *>(Busca("La_24"));
        Ed_Telefonos = qobject_cast<QLineEdit *>(Busca("Ed_Telefonos"));
        La_25 = qobject_cast<QLabel *>(Busca("La_25"));
        Ed_Fax = qobject_cast<QLineEdit *>(Busca("Ed_Fax"));
        La_26 = qobject_cast<QLabel *>(Busca("La_26"));
        Ed_Email = qobject_cast<QLineEdit *>(Busca("Ed_Email"));
        La_27 = qobject_cast<QLabel *>(Busca("La_27"));
        Ed_WebSite = qobject_cast<QLineEdit *>(Busca("Ed_WebSite"));
        La_28 = qobject_cast<QLabel *>(Busca("La_28"));
        Ed_Registro1 = qobject_cast<QLineEdit *>(Busca("Ed_Registro1"));
        La_29 = qobject_cast<QLabel *>(Busca("La_29"));
        Ed_Registro2 = qobject_cast<QLineEdit *>(Busca("Ed_Registro2"));
        La_30 = qobject_cast<QLabel *>(Busca("La_30"));
        Ed_Registro3 = qobject_cast<QLineEdit *>(Busca("Ed_Registro3"));
        // BB_RegimenFiscal is cast to QPushButton, unlike the BB_ buttons above that are cast to
        // BotonGlow. The prefix of a name does not decide which type a field is cast to.
        BB_RegimenFiscal = qobject_cast<QPushButton *>(Busca("BB_RegimenFiscal"));
        La_31 = qobject_cast<QLabel *>(Busca("La_31"));
        Ed_Representante = qobject_cast<QLineEdit *>(Busca("Ed_Representante"));
        La_32 = qobject_cast<QLabel *>(Busca("La_32"));
        Ed_Puesto = qobject_cast<QLineEdit *>(Busca("Ed_Puesto"));
        Label21 = qobject_cast<QLabel *>(Busca("Label21"));
        // Adding a control takes both a field below and a look-up line here. A field with no line
        // keeps its nullptr default without any warning.
        Ch_TzmXXI = qobject_cast<QCheckBox *>(Busca("Ch_TzmXXI"));
    }

    // nullptr is what a field keeps when its name is absent or its type does not match.
    // Dereferencing such a field crashes instead of failing a check.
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
    // Declared as BotonGlow to match the casts in the constructor; changing a declared type here
    // needs the same change in its qobject_cast line, or the assignment will not compile.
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
    // Co_Pais is a QComboBox, while Ed_Pais in the second block is a QLineEdit. Each is cast to
    // its own type, so swapping the names would leave both null.
    QComboBox *Co_Pais = nullptr;
    // GB_Plantel, like RG_Opciones, is only located. The edits inside it are found by the
    // recursive walk, not through this pointer.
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
    // The one QPushButton among the second block's line edits. Its field order follows the look-up
    // order in the constructor.
    QPushButton *BB_RegimenFiscal = nullptr;
    QLabel *La_31 = nullptr;
    QLineEdit *Ed_Representante = nullptr;
    QLabel *La_32 = nullptr;
    QLineEdit *Ed_Puesto = nullptr;
    QLabel *Label21 = nullptr;
    // Last field. Nothing refreshes the fields after construction, so a control recreated later
    // needs a new ControlesAsistente.
    QCheckBox *Ch_TzmXXI = nullptr;
};

#pragma once
// TZM_SALIR_AL_MOSTRAR=1 ends the run once the program's main window has painted itself: the
// start-up benchmark and the installed-program test measure the whole process up to that point.

class QWidget;

// Watches Ventana when the variable asks for it; nothing otherwise.
void SalirAlMostrarSiSePide(QWidget *Ventana);

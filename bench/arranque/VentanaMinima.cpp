// The floor of any Qt program: an application object and one empty window of the main
// window's caption and size, ended like InstalaPlantel under TZM_SALIR_AL_MOSTRAR=1.
#include "bench/arranque/SalirAlMostrar.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    ventana.setFixedSize(596, 570);
    SalirAlMostrar::Instala(ventana);
    ventana.show();
    return app.exec();
}

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    ventana.resize(596, 570);
    ventana.show();
    return app.exec();
}

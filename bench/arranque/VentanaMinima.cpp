// The floor of any Qt program: an application object and one empty window of the main
// window's caption and size, ended like InstalaPlantel under TZM_SALIR_AL_MOSTRAR=1.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class SalirAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(objeto, evento);
    }
};

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    ventana.setFixedSize(596, 570);
    if (qEnvironmentVariableIntValue("TZM_SALIR_AL_MOSTRAR") == 1)
        ventana.installEventFilter(new SalirAlMostrar(&ventana));
    ventana.show();
    return app.exec();
}

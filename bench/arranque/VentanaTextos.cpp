// A reference between the two programs: a plain Qt window of the wizard's caption and size with
// the controls its first step shows (the same kinds, places and texts), and nothing else: no
// data modules, colour scheme, pictures, other steps or dialogs. What the wizard costs beyond
// it is its own work before the first paint. Ended like the others under TZM_SALIR_AL_MOSTRAR=1.
#include "bench/arranque/SalirAlMostrar.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <type_traits>

namespace {

template <class T>
T *Control(QWidget *padre, const QRect &lugar, const QString &texto = {}, bool activo = true)
{
    auto *c = new T(padre);
    c->setGeometry(lugar);
    if constexpr (!std::is_same_v<T, QFrame> && !std::is_same_v<T, QComboBox>)
        c->setText(texto);
    c->setEnabled(activo);
    return c;
}

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    ventana.setFixedSize(596, 570);

    auto *superior = Control<QFrame>(&ventana, {0, 0, 596, 65});
    superior->setAutoFillBackground(true);
    QPalette blanco = superior->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    superior->setPalette(blanco);
    auto *titulo = Control<QLabel>(superior, {16, 10, 500, 20}, QStringLiteral("Directorio de datos del Plantel"));
    QFont negrita = titulo->font();
    negrita.setPointSize(11);
    negrita.setBold(true);
    titulo->setFont(negrita);
    Control<QLabel>(superior, {32, 34, 500, 18},
                    QStringLiteral("Proporcione el directorio de datos del Plantel en Tizamar XXI :"));

    Control<QLabel>(&ventana, {40, 105, 300, 16}, QStringLiteral("Directorio de datos del Plantel :"));
    Control<QComboBox>(&ventana, {40, 125, 481, 24})->setEditable(true);
    Control<QPushButton>(&ventana, {523, 125, 26, 24}, QStringLiteral("..."));
    Control<QPushButton>(&ventana, {40, 165, 120, 30}, QStringLiteral("Conectar"));
    Control<QPushButton>(&ventana, {170, 165, 120, 30}, QStringLiteral("Probar"));
    Control<QLabel>(&ventana, {40, 217, 200, 16}, QStringLiteral("Nombre del Servidor"));
    Control<QLineEdit>(&ventana, {40, 235, 129, 24}, QString(), false);

    auto *linea = Control<QFrame>(&ventana, {8, 522, 580, 2});
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    Control<QLabel>(&ventana, {12, 540, 120, 16}, QStringLiteral("TizamarXXI"), false);
    Control<QPushButton>(&ventana, {282, 532, 98, 30}, QStringLiteral("Anterior"), false);
    Control<QPushButton>(&ventana, {386, 532, 98, 30}, QStringLiteral("Siguiente"), false);
    Control<QPushButton>(&ventana, {490, 532, 98, 30}, QStringLiteral("Cancelar"));

    SalirAlMostrar::Instala(ventana);
    ventana.show();
    return app.exec();
}

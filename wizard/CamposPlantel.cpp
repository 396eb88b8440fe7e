#include "wizard/CamposPlantel.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "dialogs/Fo_MensajePer.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The control's text as the record holds it: a blank number is "no number"
std::string ValorDe(const CampoRegInsta &C, const std::string &Texto)
{
    return C.Forma == FormaCampo::Numero && QuitaBlancosDer(Texto).empty() ? std::string(kSinNumero) : Texto;
}

bool Cabe(const CampoPagina &C, const std::string &Texto)
{
    const std::vector<std::string> filas = FilasDeCampo(*C.Campo, ValorDe(*C.Campo, Texto));
    return std::all_of(filas.begin(), filas.end(), CabeEnValor);
}

// The longest start of Texto that can be stored. Whether a text fits depends on its bytes
// (escapes, packed runs), not only on its length, so each shorter start is tried.
std::size_t MasLargoQueCabe(const CampoPagina &C, const std::string &Texto)
{
    const bool numero = C.Campo->Forma == FormaCampo::Numero;
    std::size_t largo = numero ? Texto.size() : std::min(Texto.size(), C.Campo->Ancho);
    if (numero) {
        // Unbounded and possibly pasted: skip at once the starts that no key could fit
        std::size_t bajo = 0;
        while (bajo < largo) {
            const std::size_t medio = bajo + (largo - bajo + 1) / 2;
            if (LargoMinimoGuardado(Texto.substr(0, medio)) <= AnchoValorConfig)
                bajo = medio;
            else
                largo = medio - 1;
        }
    }
    while (largo > 0 && !Cabe(C, Texto.substr(0, largo)))
        --largo;
    return largo;
}

QString NombreDeCampo(const QLabel *Etiqueta)
{
    QString nombre = Etiqueta->text().trimmed();
    nombre.remove(QLatin1Char('&'));
    while (nombre.endsWith(QLatin1Char(':')))
        nombre = nombre.chopped(1).trimmed();
    return nombre;
}

// A control of a page by its object name; a name the page lacks is a mistake in RegInsta.def
template <class Control>
Control *DePagina(const QWidget *Pagina, const char *Nombre)
{
    auto *control = Pagina->findChild<Control *>(QString::fromLatin1(Nombre));
    if (!control)
        throw std::logic_error(std::string("La página ") + Pagina->objectName().toStdString() + " no tiene " + Nombre);
    return control;
}

}   // namespace

bool Vacio(const QString &Texto)
{
    return QuitaBlancosDer(ACp1252(Texto)).empty();
}

void PonTexto(QLineEdit *Caja, const QString &Texto)
{
    Caja->setText(Texto);
    Caja->setCursorPosition(0);
}

std::vector<CampoPagina> CamposDePagina(const QWidget *Pagina, PaginaCampo Cual)
{
    std::vector<CampoPagina> campos;
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (c.Pagina == Cual && c.Posicion > 0)
            campos.push_back({&c, DePagina<QLineEdit>(Pagina, c.Control), DePagina<QLabel>(Pagina, c.Etiqueta)});
    std::sort(campos.begin(), campos.end(),
              [](const CampoPagina &a, const CampoPagina &b) { return a.Campo->Posicion < b.Campo->Posicion; });
    return campos;
}

void AsignaLargos(const std::vector<CampoPagina> &Campos)
{
    for (const CampoPagina &c : Campos)
        if (c.Campo->Ancho > 0)
            c.Control->setMaxLength(static_cast<int>(c.Campo->Ancho));
}

int LargoDeCampo(const char *Control)
{
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (c.Control != nullptr && std::strcmp(c.Control, Control) == 0)
            return static_cast<int>(c.Ancho);
    return 0;
}

void LlenaCampos(const std::vector<CampoPagina> &Campos, const TReg_Insta &R)
{
    for (const CampoPagina &c : Campos) {
        const std::string valor = ValorDeCampo(R, *c.Campo);
        // "No number" leaves the box as it was
        if (c.Campo->Forma != FormaCampo::Numero || valor != kSinNumero)
            PonTexto(c.Control, DeCp1252(valor));
    }
}

void TomaCampos(const std::vector<CampoPagina> &Campos, TReg_Insta &R)
{
    for (const CampoPagina &c : Campos)
        PonCampo(R, *c.Campo, ValorDe(*c.Campo, ACp1252(c.Control->text())));
}

// A character the record cannot hold (it is CP1252) would come back as "?"; a text whose
// stored form is too long would be cut
QLineEdit *PrimeroQueNoCabe(const std::vector<CampoPagina> &Campos)
{
    for (const CampoPagina &c : Campos) {
        const QStringList caracteres = FueraDeCp1252(c.Control->text());
        if (!caracteres.isEmpty()) {
            MensajeInfo(QStringLiteral("El texto de \"%1\" tiene %2 que no se %3 guardar: %4\r"
                                       "Cámbielos o bórrelos para continuar.")
                            .arg(NombreDeCampo(c.Etiqueta),
                                 caracteres.size() == 1 ? QStringLiteral("un carácter") : QStringLiteral("caracteres"),
                                 caracteres.size() == 1 ? QStringLiteral("puede") : QStringLiteral("pueden"),
                                 caracteres.join(QLatin1Char(' '))));
            return c.Control;
        }
        const std::string texto = ACp1252(c.Control->text());
        if (Cabe(c, texto))
            continue;
        const auto cabe = static_cast<qsizetype>(MasLargoQueCabe(c, texto));
        MensajeInfo(QStringLiteral("El texto de \"%1\" no se puede guardar completo.\r"
                                   "De este texto caben a lo más %2 %3.")
                        .arg(NombreDeCampo(c.Etiqueta))
                        .arg(cabe)
                        .arg(cabe == 1 ? QStringLiteral("carácter") : QStringLiteral("caracteres")));
        return c.Control;
    }
    return nullptr;
}

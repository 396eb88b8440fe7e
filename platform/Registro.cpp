#include "platform/Registro.h"

#include "common/Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

// A registry key as the settings store that stands for it: Software\<Org>\<App>\<groups...>.
struct ClaveQt {
    bool valida = false;
    QString organizacion;
    QString aplicacion;
    QStringList grupos;
};

ClaveQt descompone(const std::string &Clave)
{
    ClaveQt k;
    const QStringList partes = DeCp1252(Clave).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (partes.size() < 3 || partes[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0)
        return k;
    k.valida = true;
    k.organizacion = partes[1];
    k.aplicacion = partes[2];
    k.grupos = partes.mid(3);
    return k;
}

QSettings::Scope alcance(RaizRegistro Raiz)
{
    return Raiz == RaizRegistro::MaquinaLocal ? QSettings::SystemScope : QSettings::UserScope;
}

QString buscaSinMayusculas(const QStringList &lista, const QString &nombre)
{
    for (const QString &s : lista)
        if (s.compare(nombre, Qt::CaseInsensitive) == 0)
            return s;
    return {};
}

// The store of Org\App under the case of the names it already has on disk, since the registry
// ignores case and file names do not.
void resuelveMayusculas(QSettings::Scope ambito, ClaveQt &k)
{
#ifdef _WIN32
    Q_UNUSED(ambito);
    Q_UNUSED(k);
#else
    const QFileInfo archivo(QSettings(QSettings::NativeFormat, ambito, k.organizacion, k.aplicacion).fileName());
    if (archivo.exists())
        return;
    QDir raiz = archivo.dir();
    raiz.cdUp();
    const QString org = buscaSinMayusculas(raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot), k.organizacion);
    if (org.isEmpty())
        return;
    const QString sufijo = QLatin1Char('.') + archivo.suffix();
    const QString app = buscaSinMayusculas(
        QDir(raiz.filePath(org)).entryList({QLatin1String("*") + sufijo}, QDir::Files), k.aplicacion + sufijo);
    k.organizacion = org;
    if (!app.isEmpty())
        k.aplicacion = app.chopped(sufijo.size());
#endif
}

// Opens the store of the key, without the fallbacks to organisation-wide or system files.
std::unique_ptr<QSettings> abre(RaizRegistro Raiz, ClaveQt &k)
{
    resuelveMayusculas(alcance(Raiz), k);
    auto s = std::make_unique<QSettings>(QSettings::NativeFormat, alcance(Raiz), k.organizacion, k.aplicacion);
    s->setFallbacksEnabled(false);
    return s;
}

// Enters the groups of the key, taking an existing group whatever the case of its name.
void entraGrupos(QSettings &s, const QStringList &grupos)
{
    for (const QString &g : grupos) {
        const QString existente = buscaSinMayusculas(s.childGroups(), g);
        s.beginGroup(existente.isEmpty() ? g : existente);
    }
}

// The store of the key with its groups entered; null for a key that is not one of ours or a
// store that cannot be read.
std::unique_ptr<QSettings> abreClave(RaizRegistro Raiz, const std::string &Clave)
{
    ClaveQt k = descompone(Clave);
    if (!k.valida)
        return nullptr;
    auto s = abre(Raiz, k);
    if (s->status() != QSettings::NoError)
        return nullptr;
    entraGrupos(*s, k.grupos);
    return s;
}

}   // namespace

bool ExisteValorRegistro(RaizRegistro Raiz, const std::string &Clave, const std::string &Nombre)
{
    const auto s = Nombre.empty() ? nullptr : abreClave(Raiz, Clave);
    return s && !buscaSinMayusculas(s->childKeys(), DeCp1252(Nombre)).isEmpty();
}

std::string LeeRegistro(RaizRegistro Raiz, const std::string &Clave, const std::string &Nombre)
{
    const auto s = Nombre.empty() ? nullptr : abreClave(Raiz, Clave);
    if (!s)
        return {};
    const QString nombre = buscaSinMayusculas(s->childKeys(), DeCp1252(Nombre));
    if (nombre.isEmpty())
        return {};
    const QVariant v = s->value(nombre);
    // An INI value with unquoted commas reads back as a list: give the text as it was typed.
    if (v.typeId() == QMetaType::QStringList)
        return ACp1252(v.toStringList().join(QLatin1String(", ")));
    return ACp1252(v.toString());
}

std::vector<std::string> NombresRegistro(RaizRegistro Raiz, const std::string &Clave)
{
    std::vector<std::string> nombres;
    if (const auto s = abreClave(Raiz, Clave))
        for (const QString &n : s->childKeys())
            nombres.push_back(ACp1252(n));
    return nombres;
}

void EscribeRegistro(RaizRegistro Raiz, const std::string &Clave, const std::string &Nombre, const std::string &Valor)
{
    const auto s = Nombre.empty() ? nullptr : abreClave(Raiz, Clave);
    if (!s || !s->isWritable())
        return;
    const QString existente = buscaSinMayusculas(s->childKeys(), DeCp1252(Nombre));
    s->setValue(existente.isEmpty() ? DeCp1252(Nombre) : existente, DeCp1252(Valor));
    s->sync();
}

void RedirigeRegistro(const QString &Carpeta)
{
    for (auto formato : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(formato, QSettings::SystemScope, Carpeta);
        QSettings::setPath(formato, QSettings::UserScope, Carpeta + QStringLiteral("/usuario"));
    }
}

// A consistent backup of a campus database through the engine's backup service, verified by a
// restore into a file apart, and the restore of a backup into a new database file. For a
// scheduled backup: no window, messages in Spanish on standard error, the exit code says how it
// went.
//   RespaldaPlantel <ruta-base> <carpeta>
//   RespaldaPlantel --restaura <respaldo> <ruta-nueva>
// A path "servidor:/ruta" goes through that server, and then the folder, the backup and the new
// file are paths on the server. The SYSDBA password comes from where the wizard takes it.
#include "config/ClaveSysdba.h"
#include "config/Configuracion.h"
#include "config/Parametros.h"
#include "database/BaseDatos.h"
#include "platform/LineaComandos.h"
#include "platform/Sistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>

#include <cstdio>
#include <exception>
#include <string>

namespace {

QString Ayuda()
{
    return QStringLiteral(
        "Uso: respaldaplantel RUTA-BASE CARPETA\n"
        "     respaldaplantel --restaura RESPALDO RUTA-NUEVA\n"
        "\n"
        "RespaldaPlantel hace un respaldo consistente de la base de datos de un plantel con el servicio de\n"
        "respaldo del motor (formato gbak), aunque otros programas la estén usando por un servidor, en\n"
        "CARPETA/NOMBRE_AAAA-MM-DD_HHMM.fbk, y lo comprueba restaurándolo en un archivo aparte que luego\n"
        "borra. Con --restaura, restaura RESPALDO en RUTA-NUEVA, que no debe existir: nunca se reemplaza\n"
        "una base.\n"
        "\n"
        "Una ruta servidor:/ruta va por ese servidor; entonces la carpeta, el respaldo y la ruta nueva son\n"
        "rutas del servidor. La contraseña de SYSDBA se toma como la toma el asistente: IBPASSENC.VAR o\n"
        "IBPass.VAR de la carpeta actual, el ajuste CLAVESYSDBA o la de fábrica.\n"
        "\n"
        "Termina con 0 si todo salió bien, 1 si falló (el motivo, en la salida de errores) y 2 con\n"
        "argumentos equivocados.\n"
        "\n"
        "Opciones:\n"
        "  --help       muestra esta ayuda y termina\n"
        "  --version    muestra la versión y termina\n");
}

void Dice(const QString &Texto)
{
    std::fprintf(stderr, "%s\n", Texto.toLocal8Bit().constData());
}

// A refused password: where it came from
QString PistaClave(const std::exception &E)
{
    const auto *motor = dynamic_cast<const bd::Error *>(&E);
    if (!motor || motor->causa() != bd::Causa::AccesoRechazado)
        return {};
    return QStringLiteral("\nEl servidor rechazó al usuario SYSDBA con la contraseña de esta estación, %1.")
        .arg(QString::fromStdString(DescribeOrigenClave()));
}

bool EsRemota(const std::string &Ruta)
{
    const auto dosPuntos = Ruta.find(':');
    return !Ruta.empty() && Ruta[0] != '/' && dosPuntos != std::string::npos && dosPuntos > 0;
}

bd::Conexion::Parametros ParametrosDe(const std::string &Ruta)
{
    bd::Conexion::Parametros p;
    p.servidor = Ruta;
    p.clave = Reg_Parametros.ClaveSysdba;
    return p;
}

// Opens the database and reads its campus parameters: it is whole and it is a campus
void Comprueba(const std::string &Ruta)
{
    bd::Conexion c;
    c.abre(ParametrosDe(Ruta));
    bd::Consulta q(c, "SELECT COUNT(*) AS N FROM CONFIGURACION");
    q.abre();
    c.cierra();
}

// A database this program created and could not finish is removed, wherever it is
void Elimina(const std::string &Ruta)
{
    if (!EsRemota(Ruta)) {
        QFile::remove(QFile::decodeName(QByteArray::fromStdString(Ruta)));
        return;
    }
    try {
        bd::Conexion c;
        c.abre(ParametrosDe(Ruta));
        c.eliminaBase();
    } catch (const std::exception &) {
        // nothing was left, or nothing can be done from here
    }
}

bool ExisteLocal(const std::string &Ruta)
{
    return !EsRemota(Ruta) && QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(Ruta)));
}

// Whether a database file is there, on this machine or on the server; an answer that is not
// "no such file" counts as there, so that nothing is ever restored over it
bool Existe(const std::string &Ruta)
{
    if (!EsRemota(Ruta))
        return ExisteLocal(Ruta);
    try {
        bd::Conexion c;
        c.abre(ParametrosDe(Ruta));
        c.cierra();
        return true;
    } catch (const bd::Error &e) {
        return e.causa() != bd::Causa::NoEncontrado && e.causa() != bd::Causa::NoAbre;
    }
}

int Respalda(const std::string &Base, const std::string &Carpeta)
{
    // The file's name without its extension, then the date and time
    const std::string archivo = EsRemota(Base) ? Base.substr(Base.find(':') + 1) : Base;
    const QString nombre = QFileInfo(QFile::decodeName(QByteArray::fromStdString(archivo))).completeBaseName();
    const QString base = QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(Carpeta))) + QLatin1Char('/') + nombre
        + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    QString respaldo = base + QStringLiteral(".fbk");
    for (int n = 2; ExisteLocal(QFile::encodeName(respaldo).toStdString()); ++n)
        respaldo = base + QStringLiteral("_%1.fbk").arg(n);
    const std::string ruta = QFile::encodeName(respaldo).toStdString();
    if (!EsRemota(Base) && !QFileInfo(QFile::decodeName(QByteArray::fromStdString(Carpeta))).isDir()) {
        Dice(QStringLiteral("No existe la carpeta %1.").arg(QString::fromLocal8Bit(Carpeta.c_str())));
        return 1;
    }
    try {
        bd::Respalda(ParametrosDe(Base), ruta);
    } catch (const std::exception &e) {
        Elimina(ruta);
        Dice(QStringLiteral("No se pudo respaldar %1:\n%2").arg(QString::fromLocal8Bit(Base.c_str()), QString::fromUtf8(e.what()))
             + PistaClave(e));
        return 1;
    }
    // Restored apart and opened: the backup can be used
    const std::string prueba = ruta + ".verifica.fdb";
    try {
        Elimina(prueba);
        bd::Conexion::Parametros p = ParametrosDe(EsRemota(Base) ? Base.substr(0, Base.find(':') + 1) + prueba : prueba);
        bd::Restaura(ruta, p);
        Comprueba(p.servidor);
        Elimina(p.servidor);
    } catch (const std::exception &e) {
        Elimina(EsRemota(Base) ? Base.substr(0, Base.find(':') + 1) + prueba : prueba);
        Dice(QStringLiteral("Se escribió el respaldo %1, pero no se pudo comprobar:\n%2")
                 .arg(respaldo, QString::fromUtf8(e.what())));
        return 1;
    }
    if (EsRemota(Base)) {
        Dice(QStringLiteral("Respaldo comprobado, en el servidor: %1").arg(respaldo));
    } else {
        Dice(QStringLiteral("Respaldo comprobado: %1 (%2)")
                 .arg(respaldo, QLocale(QLocale::Spanish).formattedDataSize(QFileInfo(respaldo).size())));
    }
    std::printf("%s\n", ruta.c_str());
    return 0;
}

int Restaura(const std::string &Respaldo, const std::string &Nueva)
{
    if (Existe(Nueva)) {
        Dice(QStringLiteral("Ya existe %1: la restauración nunca reemplaza un archivo. Indique una ruta nueva.")
                 .arg(QString::fromLocal8Bit(Nueva.c_str())));
        return 1;
    }
    if (!EsRemota(Nueva) && !QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(Respaldo)))) {
        Dice(QStringLiteral("No existe el respaldo %1.").arg(QString::fromLocal8Bit(Respaldo.c_str())));
        return 1;
    }
    try {
        bd::Restaura(Respaldo, ParametrosDe(Nueva));
        Comprueba(Nueva);
    } catch (const std::exception &e) {
        // It was not there before: whatever the failed restore left is removed
        Elimina(Nueva);
        Dice(QStringLiteral("No se pudo restaurar %1 en %2:\n%3")
                 .arg(QString::fromLocal8Bit(Respaldo.c_str()), QString::fromLocal8Bit(Nueva.c_str()),
                      QString::fromUtf8(e.what()))
             + PistaClave(e));
        return 1;
    }
    Dice(QStringLiteral("Base restaurada y comprobada: %1").arg(QString::fromLocal8Bit(Nueva.c_str())));
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    if (const int opcion = AtiendeAyudaVersion(argc, argv, QStringLiteral("RespaldaPlantel"), Ayuda()); opcion >= 0)
        return opcion;
    const bool restaura = argc == 4 && std::string(argv[1]) == "--restaura";
    if (!restaura && (argc != 3 || argv[1][0] == '-')) {
        std::fprintf(stderr, "uso: respaldaplantel RUTA-BASE CARPETA | --restaura RESPALDO RUTA-NUEVA\n");
        return 2;
    }
    // Nothing is ever read from the console: an engine that asks there (for another volume of
    // a backup cut short) reads an end of file instead of waiting for a person
    if (!std::freopen("/dev/null", "r", stdin))
        std::fclose(stdin);
    IniciaParametros(DirectorioActual());
    if (Reg_OrigenClave.tipo == OrigenClave::IBPASSENC && Reg_OrigenClave.ilegible) {
        Dice(QStringLiteral("El archivo %1 no guarda una contraseña cifrada; escríbalo con registraclave.")
                 .arg(QString::fromLocal8Bit(Reg_OrigenClave.archivo.c_str())));
        return 1;
    }
    return restaura ? Restaura(argv[2], argv[3]) : Respalda(argv[1], argv[2]);
}

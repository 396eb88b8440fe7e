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
#include "database/Respaldos.h"
#include "platform/LineaComandos.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"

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

bd::Conexion::Parametros ParametrosDe(const std::string &Ruta)
{
    bd::Conexion::Parametros p;
    p.servidor = Ruta;
    p.clave = Reg_Parametros.ClaveSysdba;
    return p;
}

int Respalda(const std::string &Base, const std::string &Carpeta)
{
    std::string respaldo;
    try {
        respaldo = bd::RespaldaComprobado(ParametrosDe(Base), Carpeta);
    } catch (const std::exception &e) {
        Dice(QStringLiteral("No se pudo respaldar %1:\n%2")
                 .arg(QString::fromLocal8Bit(Base.c_str()), QString::fromUtf8(e.what()))
             + PistaClave(e));
        return 1;
    }
    const QString ruta = QFile::decodeName(QByteArray::fromStdString(respaldo));
    if (bd::EsRutaDeServidor(Base))
        Dice(QStringLiteral("Respaldo comprobado, en el servidor: %1").arg(ruta));
    else
        Dice(QStringLiteral("Respaldo comprobado: %1 (%2)")
                 .arg(ruta, QLocale(QLocale::Spanish).formattedDataSize(QFileInfo(ruta).size())));
    std::printf("%s\n", respaldo.c_str());
    return 0;
}

int Restaura(const std::string &Respaldo, const std::string &Nueva)
{
    try {
        bd::RestauraNueva(Respaldo, ParametrosDe(Nueva));
    } catch (const std::exception &e) {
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
    // Installed and run by any user, the engine's lock files go to a folder of that user's own,
    // as for the wizard
    PreparaBloqueosMotor();
    IniciaParametros(DirectorioActual());
    if (Reg_OrigenClave.tipo == OrigenClave::IBPASSENC && Reg_OrigenClave.ilegible) {
        Dice(QStringLiteral("El archivo %1 no guarda una contraseña cifrada; escríbalo con registraclave.")
                 .arg(QString::fromLocal8Bit(Reg_OrigenClave.archivo.c_str())));
        return 1;
    }
    return restaura ? Restaura(argv[2], argv[3]) : Respalda(argv[1], argv[2]);
}

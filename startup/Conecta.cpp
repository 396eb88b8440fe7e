// The connection to the campus database and the loads that follow it.
#include "startup/Dm_Sistema.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "config/RegInsta.h"
#include "platform/Sistema.h"
#include "startup/Diagnostico.h"
#include "startup/RelojDeArena.h"
#include "startup/Errores.h"
#include "startup/Terminacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

std::string RutaRed(const std::string &Path)
{
    const auto p = Path.find_last_of(SeparadorRuta);
    return p == std::string::npos ? std::string("TZMRED") : Path.substr(0, p + 1) + "TZMRED";
}

namespace {

// The password must never reach a message, even if an engine text were to quote it.
QString SinClave(QString texto, const std::string &clave)
{
    if (!clave.empty())
        texto.replace(DeCp1252(clave), QStringLiteral("********"));
    return texto;
}

}   // namespace

bd::Conexion::Parametros ParametrosConexion(const std::string &servidor)
{
    // A password file that gives nothing usable is named, not sent
    if (const QString ilegible = ClaveIlegible(); !ilegible.isEmpty())
        throw std::runtime_error(ilegible.toStdString());
    bd::Conexion::Parametros p;   // USER NAME SYSDBA, ROLE NAME RDB$ADMIN, CHARSET NONE, dialect 3
    // The engine opens the file by the bytes of its name: those of the file system, not CP1252
    p.servidor = QFile::encodeName(DeCp1252(servidor)).toStdString();
    p.clave = Reg_Parametros.ClaveSysdba;
    return p;
}

void TDm_Sistema::Conecta(const std::string &ServerName)
{
    // Whatever the attach did to the signals, the program's own handling is back afterwards
    struct Reafirma {
        ~Reafirma() { ReafirmaTerminacion(); }
    } reafirma;
    RelojDeArena reloj;
    try {
        // A new session: everything the last connection opened is closed
        DB_DatosFotos.cierra();
        DB_Datos.cierra();
        Qu_Configuracion.cierra();
        Qu_Variables.cierra();
        Qu_UsuariosCombo.cierra();

        if (Reg_Parametros.NDR == 'A') {
            std::string candidato = DirectorioActual() + "Red";
            if (!QFileInfo(DeCp1252(candidato)).isDir()) {
                candidato = RutaRed(candidato);
                if (!QFileInfo(DeCp1252(candidato)).isDir())
                    CreaDirectorios(candidato);
            }
            DirectorioRed = candidato;
        }

        CreaDirectorioPrivado();
        DirectorioSesion = UneRuta(DirTrabajo2, DirPrivado);

        archivoConectado_.Deja();
        const bd::Conexion::Parametros parametros = ParametrosConexion(ServerName);
        DB_Datos.abre(parametros);
        // An embedded file: what it is now, for the check before each save
        if (!SeparaDestino(DeCp1252(ServerName)).remoto)
            archivoConectado_.Vigila(parametros.servidor);
        LeeRegInsta();
        Qu_UsuariosCombo.cierra();
        Qu_UsuariosCombo.abre();
        CargaParametros();
        BorraTemporalesCertificado();
        CargaModulos23();
        const std::string fotos = Reg_Parametros.RUTAGDBFOTOS;
        if (!fotos.empty()) {
            DB_DatosFotos.cierra();
            DB_DatosFotos.abre(ParametrosConexion(fotos));
        }
    } catch (const std::exception &e) {
        reloj.restaura();
        QString texto = QStringLiteral("Error al conectarse con la Base de Datos \r")
            + SinClave(TextoDeError(e), Reg_Parametros.ClaveSysdba);
        // A third line says what the engine's code most likely means
        if (const auto *motor = dynamic_cast<const bd::Error *>(&e)) {
            const QString pista = PistaConexion(CausaDeFalla(*motor, DeCp1252(ServerName)), DeCp1252(ServerName));
            if (!pista.isEmpty())
                texto += QLatin1Char('\r') + pista;
        }
        AvisaInformacion(texto);
        DB_Datos.cierra();
        archivoConectado_.Deja();
    }
}

bool TDm_Sistema::ArchivoSigueConectado()
{
    return !DB_Datos.conectada() || archivoConectado_.Intacto();
}

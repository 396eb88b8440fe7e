/*
 * Diagnoses why a database path fails to connect and runs the step-by-step "Probar" check.
 * PruebaConexion first tests reachability and stops at the first failing step: name resolution and
 * the TCP port for a server path, or existence, file type and read/write access for a local one.
 * It then hands the attachment to Adjunta, which starts a child copy of the program and talks to
 * it through its pipes. The child side, AtiendePruebaConexion, reads the server, the password and
 * the password's origin as three lines on standard input, attaches, and answers with an "ABRE"
 * line and, on success, a "PLANTEL" line. Failures become a bd::Causa through CausaDeFalla, and
 * PistaConexion turns that cause into a hint for the user.
 */
#include "startup/Diagnostico.h"

#include "startup/ArchivoConectado.h"

#include "common/Cp1252.h"
#include "config/ClaveSysdba.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <netdb.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Name of the effective user from the password database; when getpwuid finds no entry, the numeric
// uid is shown instead, so the text is never empty.
QString UsuarioActual()
{
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

// Engine texts: UTF-8 when they read as such, else single-byte.
QString TextoMotor(const QByteArray &Bytes)
{
    // Stateless, so hasError covers only this buffer: one invalid sequence anywhere sends the
    // whole text to Latin-1, e.g. the bytes "caf" plus 0xE9 are not UTF-8 and come out as "café".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(Bytes);
    return utf8.hasError() ? QString::fromLatin1(Bytes) : t;
}

// Resolves Host; on success its first address as text.
bool Resuelve(const QString &Host, int Puerto, addrinfo **Direcciones, QString &Texto)
{
    // Any address family, stream sockets only, so every address returned can be tried for a TCP
    // connect by Responde.
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    const QByteArray host = Host.toUtf8();
    const QByteArray puerto = QByteArray::number(Puerto);
    // On success getaddrinfo allocates the list and the caller owns it; PruebaConexion frees it
    // with freeaddrinfo right after Responde.
    if (::getaddrinfo(host.constData(), puerto.constData(), &pista, Direcciones) != 0 || !*Direcciones)
        return false;
    char texto[NI_MAXHOST] = {};
    // Only the first address is shown, in numeric form; if getnameinfo fails Texto stays as it was
    // and resolution still counts as successful.
    if (::getnameinfo((*Direcciones)->ai_addr, (*Direcciones)->ai_addrlen, texto, sizeof texto, nullptr, 0,
                      NI_NUMERICHOST)
        == 0)
        Texto = QString::fromLatin1(texto);
    return true;
}

// True when some address of the list accepts a TCP connection within Ms milliseconds.
bool Responde(const addrinfo *Direcciones, int Ms)
{
    // Each address gets its own non-blocking socket and the first that connects ends the loop; Ms
    // applies to each address in turn, so the total wait can reach Ms times the number of
    // addresses.
    for (const addrinfo *a = Direcciones; a; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        // A non-blocking connect normally returns at once with EINPROGRESS; an immediate success
        // is accepted as well.
        bool bien = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
        if (!bien && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            // Writable only means the connect has finished, possibly with an error, which SO_ERROR
            // tells apart; a timeout or a poll error leaves bien false.
            if (::poll(&p, 1, Ms) == 1) {
                int error = 0;
                socklen_t largo = sizeof error;
                bien = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &largo) == 0 && error == 0;
            }
        }
        ::close(s);
        if (bien)
            return true;
    }
    return false;
}

QString EsPlantelTexto()
{
    // Shared by the child's successful answer and by the AbiertaAqui shortcut, so both report the
    // same line.
    return QStringLiteral("Es la base de datos de un Plantel (tiene sus procedimientos de configuración)");
}

// The attachment in the child: its answer, or what became of it.
PasoPrueba Adjunta(const QString &Servidor, const std::string &Clave, const ProgramaPrueba &Programa, bool &EsPlantel,
                   PasoPrueba &Plantel)
{
    // Reset first so every early return leaves EsPlantel false; Plantel is assigned only on the
    // successful path, so callers may read it only when the returned step passed.
    EsPlantel = false;
    QProcess hijo;
    hijo.setProgram(Programa.programa);
    hijo.setArguments(Programa.argumentos);
    hijo.start();
    // Fails, for instance, when the program file cannot be executed; the Qt error text is
    // appended.
    if (!hijo.waitForStarted(Programa.limiteMs))
        return {false, QStringLiteral("No se pudo iniciar la prueba de la base de datos: ") + hijo.errorString()};
    // The password goes through the pipe: an argument or the environment would show it to others
    hijo.write(QFile::encodeName(Servidor) + '\n');
    hijo.write(QByteArray::fromStdString(Clave) + '\n');
    // Where the password came from, for the hint when the server refuses it
    hijo.write(QByteArray::number(static_cast<int>(Reg_OrigenClave.tipo)) + ' '
               + QByteArray::fromStdString(Reg_OrigenClave.archivo) + '\n');
    // Closing the channel gives the child end of file, so its getline calls return even if a line
    // is missing.
    hijo.closeWriteChannel();
    // Milliseconds rounded up to whole seconds for the message: 15000 gives 15, 1500 gives 2.
    const int segundos = (Programa.limiteMs + 999) / 1000;
    // A hung child is taken as a damaged file; it is killed and given up to two seconds to end
    // before QProcess goes out of scope.
    if (!hijo.waitForFinished(Programa.limiteMs)) {
        hijo.kill();
        hijo.waitForFinished(2000);
        return {
            false,
            QStringLiteral("La base de datos no respondió en %1 segundos: el archivo parece dañado.").arg(segundos)};
    }
    // Standard error is used only to enrich the crash message.
    const QByteArray errores = hijo.readAllStandardError().trimmed();
    if (hijo.exitStatus() == QProcess::CrashExit) {
        QString t = QStringLiteral(
            "El motor de la base de datos se detuvo al abrir el archivo: el archivo parece dañado.");
        if (!errores.isEmpty())
            t += QLatin1Char('\r') + TextoMotor(errores);
        return {false, t};
    }
    // Expected output is "ABRE 1" then "PLANTEL 1" or "PLANTEL 0", or one line "ABRE 0 <cause>
    // <message in base64> <hint in base64 or ->".
    const QList<QByteArray> lineas = hijo.readAllStandardOutput().split('\n');
    const QList<QByteArray> abre = lineas.value(0).split(' ');
    // Any other first line, including none from a child that exited normally, is reported with its
    // exit code.
    if (abre.value(0) != "ABRE" || (abre.value(1) != "1" && abre.value(1) != "0"))
        return {
            false,
            QStringLiteral("La prueba de la base de datos terminó sin respuesta (código %1).").arg(hijo.exitCode())};
    if (abre.value(1) == "0") {
        // The cause travels as the integer value of bd::Causa; only Danada changes the heading.
        const auto causa = static_cast<bd::Causa>(abre.value(2).toInt());
        QString t = causa == bd::Causa::Danada ? QStringLiteral("La base de datos no abre: el archivo parece dañado:\r")
                                               : QStringLiteral("La base de datos no abre:\r");
        // The engine's message is decoded from base64, then read as UTF-8 or Latin-1 by
        // TextoMotor.
        t += TextoMotor(QByteArray::fromBase64(abre.value(3)));
        // The hint as the child wrote it: the user it names is the one the engine ran as
        const QString pista = QString::fromUtf8(QByteArray::fromBase64(abre.value(4)));
        // "-" is what the child writes when it has no hint.
        if (!pista.isEmpty() && abre.value(4) != "-")
            t += QLatin1Char('\r') + pista;
        return {false, t};
    }
    // A missing second line counts as not a campus database.
    EsPlantel = lineas.value(1) == "PLANTEL 1";
    // The negative step builds its hint in this process from the same Servidor.
    Plantel = EsPlantel
        ? PasoPrueba{true, EsPlantelTexto()}
        : PasoPrueba{
            false,
            QStringLiteral("No es la base de datos de un Plantel: le faltan sus procedimientos de configuración.\r")
                + PistaConexion(bd::Causa::NoEsPlantel, Servidor)};
    // The attachment's own step; the campus step goes back through Plantel.
    return {true, QStringLiteral("La base de datos abre y se cierra sin errores")};
}

}   // namespace

// Examples: "srv/3051:/data/p.fdb" gives host "srv", port 3051, path "/data/p.fdb"; "C:\x.fdb",
// "/x.fdb" or a string without a colon (or starting with one) stays local with the whole text as
// path.
DestinoBase SeparaDestino(const QString &Servidor)
{
    DestinoBase d;
    d.ruta = Servidor;
    const qsizetype dosPuntos = Servidor.indexOf(QLatin1Char(':'));
    // "/ruta", "./ruta" and "C:\ruta" are local; "host:ruta" and "host/puerto:ruta" are not
    if (dosPuntos <= 0 || Servidor.startsWith(QLatin1Char('/')) || Servidor.startsWith(QLatin1Char('.'))
        || (dosPuntos == 1 && Servidor.size() > 2
            && (Servidor[2] == QLatin1Char('\\') || Servidor[2] == QLatin1Char('/'))))
        return d;
    QString host = Servidor.left(dosPuntos);
    d.remoto = true;
    d.ruta = Servidor.mid(dosPuntos + 1);
    const qsizetype barra = host.indexOf(QLatin1Char('/'));
    if (barra >= 0) {
        bool numero = false;
        // The port must parse as an integer from 1 to 65535, else it keeps its default; the host
        // is cut at the slash either way, so "srv/abc:/x" gives host "srv" with the default port.
        const int p = host.mid(barra + 1).toInt(&numero);
        if (numero && p > 0 && p < 65536)
            d.puerto = p;
        host.truncate(barra);
    }
    d.host = host;
    return d;
}

QString PistaConexion(bd::Causa Causa, const QString &Servidor)
{
    // The path is split again here so remote and local wordings can differ and the host can be
    // named between guillemets.
    const DestinoBase d = SeparaDestino(Servidor);
    const QString host = QStringLiteral("«") + d.host + QStringLiteral("»");
    QString t;
    switch (Causa) {
    case bd::Causa::NoEncontrado:
        t = d.remoto
            ? QStringLiteral("el archivo no existe en el servidor %1. Revise la ruta tal como se ve en el servidor.")
                  .arg(host)
            : QStringLiteral(
                "el archivo no existe. Revise la ruta (las mayúsculas cuentan) o búsquelo con el botón «...».");
        break;
    case bd::Causa::NoEsBase:
        t = QStringLiteral("la ruta no lleva a una base de datos Firebird (es una carpeta o un archivo de otro tipo). "
                           "Indique el archivo de la base de datos del Plantel.");
        break;
    case bd::Causa::SinPermiso:
        // For a local path the named user is this process's effective user; in the child that is
        // the user the child runs as.
        t = d.remoto
            ? QStringLiteral(
                  "el usuario con el que corre el servidor Firebird de %1 («firebird» en Debian) no puede "
                  "leer y escribir el archivo. Dele permiso de lectura y escritura sobre el archivo y su carpeta.")
                  .arg(host)
            : QStringLiteral("el usuario «%1», con el que corre este programa, no puede leer y escribir el archivo. "
                             "Dele permiso de lectura y escritura sobre el archivo y su carpeta.")
                  .arg(UsuarioActual());
        break;
    case bd::Causa::NoAbre:
        t = QStringLiteral(
                "el servidor %1 no pudo abrir el archivo: compruebe que la ruta exista en el servidor y que el "
                "usuario con el que corre el servidor Firebird («firebird» en Debian) pueda leerlo y escribirlo.")
                .arg(host);
        break;
    case bd::Causa::SinServidor:
        t = QStringLiteral(
                "no se pudo llegar al servidor %1 por el puerto %2. Compruebe que el servidor Firebird esté en "
                "marcha, que el nombre del equipo sea correcto y que ningún cortafuegos cierre ese puerto.")
                .arg(host)
                .arg(d.puerto);
        break;
    case bd::Causa::AccesoRechazado:
        // LugarDeLaClave reads Reg_OrigenClave, which in the child was rebuilt from the third
        // input line, so the hint names the parent's password source.
        t = QStringLiteral("el servidor rechazó al usuario SYSDBA con la contraseña de esta estación, %1. Revise esa "
                           "contraseña o la del SYSDBA del servidor.")
                .arg(LugarDeLaClave());
        break;
    case bd::Causa::NoEsPlantel:
        t = QStringLiteral(
            "es una base de datos Firebird, pero no la de un Plantel: le faltan sus tablas o procedimientos de "
            "configuración. Elija la base de datos del Plantel.");
        break;
    case bd::Causa::Danada:
        t = QStringLiteral("el archivo parece dañado. No lo use: recupere una copia de seguridad o revíselo con gfix.");
        break;
    case bd::Causa::VersionDisco:
        t = QStringLiteral(
            "la base de datos es de otra versión de Firebird (otra estructura en disco). Pásela a esta versión "
            "con una copia de seguridad y su restauración (gbak).");
        break;
    case bd::Causa::Bloqueada:
        t = QStringLiteral(
            "otro programa tiene abierta la base de datos con el motor integrado. Ciérrelo, o sirva la base "
            "de datos con un servidor Firebird y conéctese como servidor:/ruta.");
        break;
    // No hint and no "Sugerencia: " prefix: the result is empty, which the child sends as "-".
    case bd::Causa::Ninguna:
    case bd::Causa::Otra: return {};
    }
    return QStringLiteral("Sugerencia: ") + t;
}

QString LugarDeLaClave()
{
    return QString::fromStdString(DescribeOrigenClave());
}

QString ClaveIlegible()
{
    // Only for a password taken from the IBPASSENC file and flagged unreadable; the child rebuilds
    // Reg_OrigenClave with that flag false, so this message arises only in the parent.
    if (Reg_OrigenClave.tipo != OrigenClave::IBPASSENC || !Reg_OrigenClave.ilegible)
        return {};
    return QStringLiteral("El archivo «%1» no guarda una contraseña cifrada: descifrado no da una contraseña que se "
                          "pueda usar (¿se escribió en él la contraseña sin cifrar?).\r"
                          "Sugerencia: escríbalo de nuevo con «registraclave», o bórrelo y deje la contraseña en "
                          "IBPass.VAR.")
        .arg(DeCp1252(Reg_OrigenClave.archivo));
}

bd::Causa CausaDeFalla(const bd::Error &E, const QString &Servidor)
{
    // Only NoEsBase is reconsidered, and only for local paths, since a remote file's header cannot
    // be read from here.
    const bd::Causa causa = E.causa();
    if (causa != bd::Causa::NoEsBase)
        return causa;
    const DestinoBase d = SeparaDestino(Servidor);
    return !d.remoto && EsCabeceraDeBase(QFile::encodeName(d.ruta).toStdString()) ? bd::Causa::Danada : causa;
}

ProgramaPrueba ProgramaPruebaPropio()
{
    // The running executable again, with ArgumentoPrueba as its only argument; the time limits
    // keep their defaults.
    ProgramaPrueba p;
    p.programa = QCoreApplication::applicationFilePath();
    p.argumentos = {QString::fromLatin1(ArgumentoPrueba)};
    return p;
}

std::vector<PasoPrueba> PruebaConexion(const QString &Servidor, const std::string &Clave,
                                       const ProgramaPrueba &Programa, bool AbiertaAqui)
{
    std::vector<PasoPrueba> pasos;
    // Appends the step and returns its verdict, so each check can end the list with an early
    // return.
    const auto sigue = [&](bool Bien, const QString &Texto) {
        pasos.push_back({Bien, Texto});
        return Bien;
    };
    const DestinoBase d = SeparaDestino(Servidor);
    if (d.remoto) {
        addrinfo *direcciones = nullptr;
        QString ip;
        const bool resuelto = Resuelve(d.host, d.puerto, &direcciones, ip);
        if (!sigue(resuelto,
                   resuelto ? QStringLiteral("El servidor «%1» se encuentra (%2)").arg(d.host, ip)
                            : QStringLiteral("No se encuentra el servidor «%1»: revise su nombre.").arg(d.host)))
            return pasos;
        // The list is freed as soon as the port has been probed, whether or not it answered.
        const bool responde = Responde(direcciones, Programa.limitePuertoMs);
        ::freeaddrinfo(direcciones);
        if (!sigue(responde,
                   responde ? QStringLiteral("El servidor responde en el puerto %1").arg(d.puerto)
                            : QStringLiteral("El servidor no responde en el puerto %1 en %2 segundos.\r")
                                  .arg(d.puerto)
                                  .arg((Programa.limitePuertoMs + 999) / 1000)
                           + PistaConexion(bd::Causa::SinServidor, Servidor)))
            return pasos;
    } else {
        const QFileInfo archivo(d.ruta);
        // Only a file is called one: a folder is a path that exists, and the next line says what it is
        const QString existe = archivo.isFile() ? QStringLiteral("El archivo existe: %1")
                                                : QStringLiteral("La ruta existe: %1");
        // A missing path ends the check here; an existing folder passes this step and fails the
        // next one with its own text.
        if (!sigue(archivo.exists(),
                   archivo.exists() ? existe.arg(d.ruta) : QStringLiteral("El archivo no existe: %1").arg(d.ruta)))
            return pasos;
        if (!sigue(archivo.isFile(),
                   archivo.isFile()      ? QStringLiteral("Es un archivo normal")
                       : archivo.isDir() ? QStringLiteral("No es un archivo: es una carpeta.")
                                         : QStringLiteral("No es un archivo normal.")))
            return pasos;
        // access tests reading and writing together, so a read-only file fails this step.
        const bool accesible = ::access(QFile::encodeName(d.ruta).constData(), R_OK | W_OK) == 0;
        if (!sigue(accesible,
                   accesible ? QStringLiteral("El usuario «%1» puede leerlo y escribirlo").arg(UsuarioActual())
                             : QStringLiteral("El usuario «%1» no puede leerlo y escribirlo.\r").arg(UsuarioActual())
                           + PistaConexion(bd::Causa::SinPermiso, Servidor)))
            return pasos;
    }
    // The shortcut applies only to local paths; a remote path still goes through the child.
    if (AbiertaAqui && !d.remoto) {
        pasos.push_back(
            {true, QStringLiteral("La base de datos está abierta en este asistente (conectada con «Conectar»)")});
        pasos.push_back({true, EsPlantelTexto()});
        return pasos;
    }
    // An unreadable password file is reported instead of attaching, so that password is never sent
    // to the engine.
    if (const QString ilegible = ClaveIlegible(); !ilegible.isEmpty()) {
        pasos.push_back({false, ilegible});
        return pasos;
    }
    bool esPlantel = false;
    PasoPrueba plantel;
    const PasoPrueba adjunta = Adjunta(Servidor, Clave, Programa, esPlantel, plantel);
    pasos.push_back(adjunta);
    // The campus step is added only when the attachment passed, the only case in which Adjunta
    // fills it.
    if (adjunta.bien)
        pasos.push_back(plantel);
    return pasos;
}

QString TextoPrueba(const std::vector<PasoPrueba> &Pasos)
{
    QStringList lineas;
    for (const PasoPrueba &p : Pasos)
        lineas << (p.bien ? QStringLiteral("✔ ") : QStringLiteral("✘ ")) + p.texto;
    // Carriage returns match the "\r" breaks already inside the step texts.
    return lineas.join(QLatin1Char('\r'));
}

int AtiendePruebaConexion(int argc, char *argv[])
{
    // ArgumentoPrueba must be the last argument, where ProgramaPruebaPropio puts it; otherwise -1
    // lets the normal start go on.
    if (argc < 2 || std::strcmp(argv[argc - 1], ArgumentoPrueba) != 0)
        return -1;
    bd::Conexion::Parametros p;
    // Three lines in the order Adjunta writes them; a missing line leaves its field empty.
    std::getline(std::cin, p.servidor);
    std::getline(std::cin, p.clave);
    std::string origen;
    std::getline(std::cin, origen);
    if (const auto blanco = origen.find(' '); blanco != std::string::npos) {
        const int tipo = std::atoi(origen.substr(0, blanco).c_str());
        if (tipo >= OrigenClave::Fabrica && tipo <= OrigenClave::IBPASSENC)
            Reg_OrigenClave = OrigenClave{static_cast<OrigenClave::Tipo>(tipo), origen.substr(blanco + 1), false};
    }
    try {
        bd::Conexion c;
        c.abre(p);
        std::cout << "ABRE 1\n" << std::flush;
        bool plantel = true;
        try {
            // Preparing CONFIGURACION_OBTEN probes for the procedure: only a NoEsPlantel error
            // marks the database as not a campus one, any other engine error still counts as
            // campus.
            bd::Procedimiento configuracion(c);
            configuracion.nombre("CONFIGURACION_OBTEN");
            configuracion.prepara();
        } catch (const bd::Error &e) {
            plantel = e.causa() != bd::Causa::NoEsPlantel;
        }
        c.cierra();
        std::cout << "PLANTEL " << (plantel ? 1 : 0) << '\n';
    } catch (const std::exception &e) {
        // Exceptions that are not engine errors get cause Otra, which has no hint.
        const auto *motor = dynamic_cast<const bd::Error *>(&e);
        const QString servidor = QFile::decodeName(QByteArray::fromStdString(p.servidor));
        const bd::Causa causa = motor ? CausaDeFalla(*motor, servidor) : bd::Causa::Otra;
        const QByteArray pista = PistaConexion(causa, servidor).toUtf8();
        // Message and hint go in base64 so their blanks and line breaks cannot split the
        // space-separated answer line.
        std::cout << "ABRE 0 " << static_cast<int>(causa) << ' ' << QByteArray(e.what()).toBase64().constData() << ' '
                  << (pista.isEmpty() ? QByteArray("-") : pista.toBase64()).constData() << '\n';
    }
    std::cout.flush();
    // Zero whether or not the attach worked: the outcome travels on standard output, not in the
    // exit code.
    return 0;
}

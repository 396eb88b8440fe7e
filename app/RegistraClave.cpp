// Writes the workstation's scrambled SYSDBA password file, IBPASSENC.VAR, which the wizard
// prefers to every other source of the password.
//   RegistraClave [CARPETA]
// The password is asked twice on the terminal without echo; from a pipe or a file, the first
// line of the standard input is read (never an argument: others could read it in the process
// list). Without CARPETA, the current folder: the wizard reads the file from the folder it is
// started in.
#include "common/Cp1252.h"
#include "config/ClaveSysdba.h"
#include "config/ArchivosVar.h"
#include "platform/LineaComandos.h"
#include "platform/Sistema.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

QString Ayuda()
{
    return QStringLiteral(
        "Uso: registraclave [CARPETA]\n"
        "\n"
        "RegistraClave escribe IBPASSENC.VAR, la contraseña de SYSDBA de la estación, cifrada, en CARPETA\n"
        "(sin ella, en la carpeta actual). El asistente InstalaPlantel lee ese archivo de la carpeta en\n"
        "la que se inicia y lo prefiere a IBPass.VAR (la contraseña sin cifrar), al ajuste CLAVESYSDBA y\n"
        "a la contraseña de fábrica. La contraseña se pide dos veces, sin mostrarla; si la entrada no es\n"
        "una terminal, se lee su primera línea. El archivo queda legible sólo para su dueño y su grupo.\n"
        "\n"
        "Opciones:\n"
        "  --help       muestra esta ayuda y termina\n"
        "  --version    muestra la versión y termina\n");
}

// One line from the terminal with its echo off, the echo restored whatever happens.
bool LeeSinEco(const char *Pregunta, std::string &Linea)
{
    std::fputs(Pregunta, stderr);
    std::fflush(stderr);
    termios antes{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sinEco = antes;
        sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        sinEco.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    const bool leida = static_cast<bool>(std::getline(std::cin, Linea));
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    if (!Linea.empty() && Linea.back() == '\r')
        Linea.pop_back();
    return leida;
}

}   // namespace

int main(int argc, char **argv)
{
    if (const int opcion = AtiendeAyudaVersion(argc, argv, QStringLiteral("RegistraClave"), Ayuda()); opcion >= 0)
        return opcion;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "uso: registraclave [CARPETA]\n");
        return 2;
    }
    const std::string carpeta = argc == 2 ? ACp1252(QString::fromLocal8Bit(argv[1])) : DirectorioActual();
    std::string clave;
    if (::isatty(STDIN_FILENO)) {
        std::string otra;
        if (!LeeSinEco("Contraseña de SYSDBA: ", clave) || !LeeSinEco("Repítala: ", otra)) {
            std::fprintf(stderr, "No se escribió ninguna contraseña.\n");
            return 1;
        }
        if (clave != otra) {
            std::fprintf(stderr, "Las dos contraseñas no son iguales; no se escribió nada.\n");
            return 1;
        }
    } else if (!std::getline(std::cin, clave)) {
        std::fprintf(stderr, "No se recibió ninguna contraseña en la entrada.\n");
        return 1;
    } else if (!clave.empty() && clave.back() == '\r') {
        clave.pop_back();
    }
    try {
        EscribeClaveCifrada(carpeta, clave);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "Contraseña guardada en %s\n",
                 DeCp1252(RutaArchivoVar(carpeta, "IBPASSENC")).toLocal8Bit().constData());
    return 0;
}

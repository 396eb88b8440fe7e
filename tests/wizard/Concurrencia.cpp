/*
 * Builds and checks known, whole states for four save routines that several processes run against
 * one database. Estacion opens a connection and registers it as the system data the routines use.
 * Prepara adds what an operation needs besides its state and then writes state 0; Escribe writes
 * any state; Lee turns the stored rows into text lines, and Esperado gives the lines of a whole
 * state, so equal vectors mean exactly that state is stored. AtiendeHijo is the child side of this
 * same program run again: it reports the state it finds and then saves states in turn. Hijo starts
 * that child through QProcess, splits its stdout into lines, and signals or kills it.
 */
#include "tests/wizard/Concurrencia.h"

#include "common/Cp1252.h"
#include "config/RegInsta.h"
#include "dialogs/Respuestas.h"
#include "startup/Errores.h"
#include "startup/Terminacion.h"
#include "wizard/Fo_RegimenFiscal.h"
#include "wizard/Generacion.h"
#include "campus/Periodos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace concurrencia {

namespace {

// The RFC whose regime list every Regimenes save rewrites.
constexpr char kRfc[] = "KILL010101AB1";
// The key of the period that states 0 and 1 of Periodo rewrite.
constexpr char kClave[] = "PERIODO K";
constexpr char kAjeno[] = "AJENO";   // a user's period that no save may touch

// Pads Inicio with Letra up to Largo, or cuts it to Largo: ("CP A", 'A', 6) gives "CP AAA", and
// ("NOMBRE A", 'A', 5) gives "NOMBR".
std::string Relleno(const std::string &Inicio, char Letra, std::size_t Largo)
{
    std::string s = Inicio;
    while (s.size() < Largo)
        s += Letra;
    return s.substr(0, Largo);
}

// Two whole records: every field differs, state 0 at full width, state 1 short
TReg_Insta Registro(int Estado)
{
    TReg_Insta r;
    const char l = Estado == 0 ? 'A' : 'B';
    auto t = [&](const char *Nombre, const TextoAcotado &Campo) {
        // Each text field holds its own tag and the state letter. State 0 fills the field's full
        // ancho(); state 1 fills ancho()/3+1, so a width of 40 gives 14 characters, "NOMBRE
        // BBBBBBB".
        return Relleno(std::string(Nombre) + ' ' + l, l, Estado == 0 ? Campo.ancho() : Campo.ancho() / 3 + 1);
    };
    r.Nombre1 = t("NOMBRE", r.Nombre1);
    r.Nombre2 = t("SEGUNDO", r.Nombre2);
    r.Domicilio = t("CALLE", r.Domicilio);
    r.Colonia = t("COLONIA", r.Colonia);
    // Short fields are set by hand, with different values in the two states.
    r.CP = Estado == 0 ? "11111" : "22";
    r.Ciudad = t("CIUDAD", r.Ciudad);
    r.Lada = Estado == 0 ? "555" : "81";
    r.Telefonos = t("TEL", r.Telefonos);
    r.Fax = t("FAX", r.Fax);
    r.Email = t("CORREO", r.Email);
    r.WebSite = t("WWW", r.WebSite);
    r.Registro1 = t("REG1", r.Registro1);
    r.Registro2 = t("REG2", r.Registro2);
    r.Registro3 = t("REG3", r.Registro3);
    r.Representante = t("REPRESENTANTE", r.Representante);
    r.Puesto = t("PUESTO", r.Puesto);
    r.Ext = Estado == 0 ? "123" : "9";
    r.Version = Estado == 0 ? "2024" : "7";
    r.NoExterior = Estado == 0 ? "1500" : "0";
    r.NoInterior = Estado == 0 ? "B" : "12";
    r.Referencia_Domicilio = t("REFERENCIA", r.Referencia_Domicilio);
    r.Municipio = t("MUNICIPIO", r.Municipio);
    r.Estado = t("ESTADO", r.Estado);
    r.Pais = t("PAIS", r.Pais);
    r.PaisCodigo = Estado == 0 ? 1 : -1;
    return r;
}

// Produces one "Name=value" line per field in a fixed order, so two records compare equal as
// vectors only when every field matches.
std::vector<std::string> LineasRegistro(const TReg_Insta &r)
{
    std::vector<std::string> l;
    for (const auto &[nombre, valor] :
         std::vector<std::pair<const char *, std::string>>{{"Nombre1", r.Nombre1},
                                                           {"Nombre2", r.Nombre2},
                                                           {"Domicilio", r.Domicilio},
                                                           {"Colonia", r.Colonia},
                                                           {"CP", r.CP},
                                                           {"Ciudad", r.Ciudad},
                                                           {"Lada", r.Lada},
                                                           {"Telefonos", r.Telefonos},
                                                           {"Fax", r.Fax},
                                                           {"Email", r.Email},
                                                           {"WebSite", r.WebSite},
                                                           {"Registro1", r.Registro1},
                                                           {"Registro2", r.Registro2},
                                                           {"Registro3", r.Registro3},
                                                           {"Representante", r.Representante},
                                                           {"Puesto", r.Puesto},
                                                           {"Ext", r.Ext},
                                                           {"Version", r.Version},
                                                           {"NoExterior", r.NoExterior},
                                                           {"NoInterior", r.NoInterior},
                                                           {"Referencia_Domicilio", r.Referencia_Domicilio},
                                                           {"Municipio", r.Municipio},
                                                           {"Estado", r.Estado},
                                                           {"Pais", r.Pais},
                                                           {"PaisCodigo", std::to_string(r.PaisCodigo)}})
        l.push_back(std::string(nombre) + "=" + valor);
    // "0" is stored as no number and read back empty
    for (auto &x : l)
        if (x == "NoExterior=0")
            x = "NoExterior=";
    return l;
}

// Returns 1-based positions in kRegimenesFiscales. State 0 checks every regime; state 1 checks
// only 3, 7 and 19.
std::vector<int> Marcados(int Estado)
{
    if (Estado == 0) {
        std::vector<int> todos;
        for (int i = 1; i <= static_cast<int>(kRegimenesFiscales.size()); ++i)
            todos.push_back(i);
        return todos;
    }
    return {3, 7, 19};
}

// Gives the name of regime Nr (1-based), converted from UTF-8 to CP1252 so it can be compared with
// the REGIMEN column as Lee reads it.
std::string NombreRegimen(int Nr)
{
    const std::string_view n = kRegimenesFiscales[static_cast<std::size_t>(Nr - 1)];
    return ACp1252(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
}

// State 0 holds 2001-1 to 2012-1 ascending, twelve cycles. State 1 holds 2012, 2010 down to 2002
// (six cycles, subcycle 1), then 2020-2 and 2021-2, sharing six cycles with state 0 in another
// order. State 2 is period OTRO, holding 2001-1.
Periodo PeriodoDe(int Estado)
{
    Periodo p;
    if (Estado == 2) {
        p.Clave = "OTRO";
        p.Descripcion = "CON UN CICLO AJENO";
        p.Ciclos = {{2001, 1}};
        return p;
    }
    p.Clave = kClave;
    if (Estado == 0) {
        p.Descripcion = "VERSION CERO";
        for (int a = 2001; a <= 2012; ++a)
            p.Ciclos.push_back({a, 1});
    } else {
        p.Descripcion = "VERSION UNO";
        for (int a = 2012; a > 2000; a -= 2)
            p.Ciclos.push_back({a, 1});
        p.Ciclos.push_back({2020, 2});
        p.Ciclos.push_back({2021, 2});
    }
    return p;
}

// The cycles of the generation: ten administrative cycles of ten cycles each; the first
// cycle is in the user's period
constexpr int kAdministrativos = 10, kPorAdministrativo = 10;
// CicloGen(2, 5) is 3025. With A and J both in 0..9, the cycles run from 3000 to 3099 and none
// repeat.
int CicloGen(int A, int J)
{
    return 3000 + A * kPorAdministrativo + J;
}

void Ejecuta(bd::Conexion &Con, const std::string &Sql)
{
    bd::Consulta q(Con, Sql);
    q.ejecuta();
}

// Header rows come ordered by CLAVE as "CLAVE|DESCRIPCION|STATUS|MOTIVO", then detail rows ordered
// by period and NR as "PERIODO#NR|CICLO-SUBCICLO". LineasPeriodos builds lines in the same shape.
std::vector<std::string> Periodos(bd::Conexion &Con)
{
    std::vector<std::string> l;
    bd::Consulta p(Con, "SELECT CLAVE, DESCRIPCION, STATUS, MOTIVO FROM PERIODOSCONTEO ORDER BY CLAVE");
    p.abre();
    for (p.primero(); !p.fin(); p.siguiente())
        l.push_back(p.campo("CLAVE").comoTexto() + "|" + p.campo("DESCRIPCION").comoTexto() + "|"
                    + p.campo("STATUS").comoTexto() + "|" + p.campo("MOTIVO").comoTexto());
    bd::Consulta d(Con, "SELECT PERIODO, NR, CICLO, SUBCICLO FROM PERIODOSCONTEO_DET ORDER BY PERIODO, NR");
    d.abre();
    for (d.primero(); !d.fin(); d.siguiente())
        l.push_back(d.campo("PERIODO").comoTexto() + "#" + d.campo("NR").comoTexto() + "|"
                    + d.campo("CICLO").comoTexto() + "-" + d.campo("SUBCICLO").comoTexto());
    return l;
}

// Headers get STATUS 0 and an empty MOTIVO, and NR counts from 1 in cycle order. Both groups are
// sorted to match the ORDER BY clauses in Periodos.
std::vector<std::string> LineasPeriodos(const std::vector<Periodo> &Lista)
{
    std::vector<std::string> cabeceras, detalle;
    for (const Periodo &p : Lista) {
        cabeceras.push_back(p.Clave + "|" + p.Descripcion + "|0|");
        int nr = 0;
        for (const CicloEscolar &c : p.Ciclos)
            detalle.push_back(p.Clave + "#" + std::to_string(++nr) + "|" + TextoCiclo(c));
    }
    std::sort(cabeceras.begin(), cabeceras.end());
    std::sort(detalle.begin(), detalle.end(), [](const std::string &a, const std::string &b) {
        // by key, then NR as a number
        const auto ca = a.substr(0, a.find('#')), cb = b.substr(0, b.find('#'));
        if (ca != cb)
            return ca < cb;
        // NR compares as a number, so "K#10" sorts after "K#9". atoi starts just past '#' and
        // stops at '|'.
        return std::atoi(a.c_str() + ca.size() + 1) < std::atoi(b.c_str() + cb.size() + 1);
    });
    cabeceras.insert(cabeceras.end(), detalle.begin(), detalle.end());
    return cabeceras;
}

// This is the user's period, which no save may change. For Generacion it holds CicloGen(0, 0) =
// 3000, the first generated cycle, which is why the expected generation skips that cycle. For
// Periodo it holds 1999-1.
Periodo Ajeno(Operacion Op)
{
    Periodo p;
    p.Clave = kAjeno;
    p.Descripcion = "DEL USUARIO";
    p.Ciclos = {Op == Operacion::Generacion ? CicloEscolar{CicloGen(0, 0), 1} : CicloEscolar{1999, 1}};
    return p;
}

}   // namespace

// These names are passed as the child's operation argument, and AtiendeHijo matches argv[2]
// against them.
const char *NombreDe(Operacion Op)
{
    switch (Op) {
    case Operacion::RegInsta: return "GrabaRegInsta";
    case Operacion::Regimenes: return "GrabaRegimenes";
    case Operacion::Periodo: return "GrabaPeriodo";
    case Operacion::Generacion: return "GeneraPeriodos";
    }
    return "";
}

// The connection opens first and is then registered as the system data; the destructor unregisters
// it.
Estacion::Estacion(const bd::Conexion::Parametros &P)
{
    datos_.DB_Datos.abre(P);
    bd::registraDatosSistema(&datos_);
}

Estacion::~Estacion()
{
    bd::registraDatosSistema(nullptr);
}

void Estacion::Escribe(Operacion Op, int Estado)
{
    switch (Op) {
    case Operacion::RegInsta: {
        // Sets the global Reg_Insta and saves it. GrabaRegInsta's error text becomes the exception
        // message.
        Reg_Insta = Registro(Estado);
        std::string error;
        if (!GrabaRegInsta(&error))
            throw std::runtime_error(error);
        return;
    }
    case Operacion::Regimenes: {
        TFo_RegimenFiscal dialogo;
        // The dialog is driven through its controls. The RFC is set before CargaRegimenes; then
        // every regime is unchecked and those of the state are checked by 1-based position.
        dialogo.findChild<QLineEdit *>(QStringLiteral("Ed_RFC"))->setText(QString::fromLatin1(kRfc));
        dialogo.CargaRegimenes();
        auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("ChLB_RegimenFiscal"));
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(Qt::Unchecked);
        for (int nr : Marcados(Estado))
            lista->item(nr - 1)->setCheckState(Qt::Checked);
        // "Aceptar", its message answered at once and kept
        GuionRespuestas guion;
        dialogo.OKBtnClick();
        // If the dialog was not accepted, the last question the script answered carries the
        // routine's message.
        if (dialogo.result() != QDialog::Accepted)
            throw std::runtime_error(guion.Preguntas().empty() ? std::string("El diálogo no se cerró")
                                                               : guion.Preguntas().back().Texto.toStdString());
        return;
    }
    case Operacion::Periodo:
        GrabaPeriodo(datos_.DB_Datos, datos_.SP_Ejecuta, PeriodoDe(Estado), AhoraFechaHora());
        return;
    case Operacion::Generacion:
        // State 1 runs the generation itself. State 0 deletes every period except kAjeno, detail
        // rows before headers, and confirma commits both deletes together.
        if (Estado == 1) {
            GuionRespuestas guion;
            if (!GeneraPeriodos())
                throw std::runtime_error(guion.Preguntas().empty() ? std::string("GeneraPeriodos falló")
                                                                   : ACp1252(guion.Preguntas().back().Texto));
        } else {
            bd::Transaccion t(datos_.DB_Datos);
            bd::Consulta d(datos_.DB_Datos, "DELETE FROM PERIODOSCONTEO_DET WHERE PERIODO <> :P");
            d.asigna("P", kAjeno);
            d.ejecuta();
            bd::Consulta p(datos_.DB_Datos, "DELETE FROM PERIODOSCONTEO WHERE CLAVE <> :P");
            p.asigna("P", kAjeno);
            p.ejecuta();
            t.confirma();
        }
        return;
    }
}

// Regimenes adds a row of another RFC that must survive. Periodo stores AJENO with 1999-1.
// Generacion stores 100 cycles in DTZ010D1, each mapped to administrative cycle 2100+a with J
// descending, then AJENO holding 3000-1. Every case then writes state 0.
void Prepara(Estacion &E, Operacion Op)
{
    bd::Conexion &con = E.datos().DB_Datos;
    switch (Op) {
    case Operacion::RegInsta: break;
    case Operacion::Regimenes:
        Ejecuta(con, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES ('OTRO010101AB1', 5, 'DE OTRO RFC')");
        break;
    case Operacion::Periodo: GrabaPeriodo(con, E.datos().SP_Ejecuta, Ajeno(Op), AhoraFechaHora()); break;
    case Operacion::Generacion: {
        bd::Consulta q(con, "INSERT INTO DTZ010D1 (CICLO, SUBCICLO, CICLOA, SUBCICLOA) VALUES (:C, 1, :A, 1)");
        for (int a = 0; a < kAdministrativos; ++a)
            for (int j = kPorAdministrativo - 1; j >= 0; --j) {   // stored out of order on purpose
                q.asigna("C", CicloGen(a, j));
                q.asigna("A", 2100 + a);
                q.ejecuta();
            }
        GrabaPeriodo(con, E.datos().SP_Ejecuta, Ajeno(Op), AhoraFechaHora());
        break;
    }
    }
    E.Escribe(Op, 0);
}

std::vector<std::string> Lee(bd::Conexion &Con, Operacion Op)
{
    switch (Op) {
    case Operacion::RegInsta: {
        // Reloads Reg_Insta from the database, then adds the count of CONFIGURACION rows with
        // MODULO 0.
        LeeRegInsta();
        std::vector<std::string> l = LineasRegistro(Reg_Insta);
        bd::Consulta n(Con, "SELECT COUNT(*) AS N FROM CONFIGURACION WHERE MODULO = 0");
        n.abre();
        l.push_back("filas=" + n.valor(0, "N").comoTexto());
        return l;
    }
    case Operacion::Regimenes: {
        std::vector<std::string> l;
        bd::Consulta q(Con, "SELECT RFC, NR, REGIMEN FROM REGIMENFISCAL ORDER BY RFC, NR");
        q.abre();
        for (q.primero(); !q.fin(); q.siguiente())
            l.push_back(q.campo("RFC").comoTexto() + "|" + q.campo("NR").comoTexto() + "|"
                        + q.campo("REGIMEN").comoTexto());
        return l;
    }
    case Operacion::Periodo:
    case Operacion::Generacion: return Periodos(Con);
    }
    return {};
}

// For Regimenes, the checked lines come in NR order and the other RFC's row comes last, which
// matches ORDER BY RFC, NR because "KILL…" sorts before "OTRO…".
std::vector<std::string> Esperado(Operacion Op, int Estado)
{
    switch (Op) {
    case Operacion::RegInsta: {
        std::vector<std::string> l = LineasRegistro(Registro(Estado));
        l.push_back("filas=30");   // three and three name pieces, two of the street, 22 fields
        return l;
    }
    case Operacion::Regimenes: {
        std::vector<std::string> l;
        for (int nr : Marcados(Estado))
            l.push_back(std::string(kRfc) + "|" + std::to_string(nr) + "|" + NombreRegimen(nr));
        l.push_back("OTRO010101AB1|5|DE OTRO RFC");
        return l;
    }
    case Operacion::Periodo: return LineasPeriodos({Ajeno(Op), PeriodoDe(Estado)});
    // State 1 has one period per administrative cycle, keyed "2100-1" to "2109-1", each with its
    // ten cycles. Administrative cycle 0 starts at J = 1, because 3000-1 already belongs to AJENO.
    case Operacion::Generacion: {
        std::vector<Periodo> lista{Ajeno(Op)};
        if (Estado == 1)
            for (int a = 0; a < kAdministrativos; ++a) {
                Periodo p;
                p.Clave = std::to_string(2100 + a) + "-1";
                p.Descripcion = "PERIODO " + p.Clave;
                for (int j = a == 0 ? 1 : 0; j < kPorAdministrativo; ++j)
                    p.Ciclos.push_back({CicloGen(a, j), 1});
                lista.push_back(p);
            }
        return LineasPeriodos(lista);
    }
    }
    return {};
}

// Returns -1 unless there are exactly five arguments and the first is --tzm-hijo. Returns 2 for an
// unknown operation or empty states, 3 when opening the station or reading the state throws, and 0
// otherwise.
int AtiendeHijo(int argc, char **argv)
{
    if (argc != 6 || std::strcmp(argv[1], "--tzm-hijo") != 0)
        return -1;
    Operacion op = Operacion::RegInsta;
    bool conocida = false;
    for (Operacion o : {Operacion::RegInsta, Operacion::Regimenes, Operacion::Periodo, Operacion::Generacion})
        if (std::strcmp(argv[2], NombreDe(o)) == 0) {
            op = o;
            conocida = true;
        }
    const std::string estados = argv[4];
    const int veces = std::atoi(argv[5]);
    if (!conocida || estados.empty())
        return 2;
    bd::Conexion::Parametros p;
    p.servidor = argv[3];
    // The password comes only from TZM_PRUEBA_CLAVE; if it is unset, the default Parametros value
    // stays.
    if (const char *clave = std::getenv("TZM_PRUEBA_CLAVE"))
        p.clave = clave;
    const bool conTerminacion = qEnvironmentVariableIntValue("TZM_HIJO_TERMINACION") == 1;
    if (conTerminacion)
        InstalaTerminacion();
    try {
        Estacion estacion(p);
        if (conTerminacion)
            ReafirmaTerminacion();
        // What the last process left, checked here so that no other process must open the
        // file in between (the embedded engine takes a while to start)
        const std::vector<std::string> hallado = Lee(estacion.datos().DB_Datos, op);
        // The state is the last e whose expected lines match what was found; no match prints every
        // line read.
        int estado = -1;
        for (int e = 0; e < kEstados; ++e)
            if (hallado == Esperado(op, e))
                estado = e;
        if (estado < 0) {
            std::cout << "ESTADO ?" << std::endl;
            for (const std::string &l : hallado)
                std::cout << "| " << DeCp1252(l).toStdString() << std::endl;
        } else {
            std::cout << "ESTADO " << estado << std::endl;
        }
        std::cout << "LISTO" << std::endl;
        // With veces > 0, the child waits for one line on stdin (Arranca sends it), so the parent
        // can start several children together. With veces 0, saving starts at once.
        if (veces > 0) {
            std::string linea;
            std::getline(std::cin, linea);
        }
        const auto escribe = [&](long i) {
            // States are taken from the digit string in turn: with "01", save 3 writes state 1.
            const int siguiente = estados[static_cast<std::size_t>(i) % estados.size()] - '0';
            try {
                estacion.Escribe(op, siguiente);
                std::cout << "BIEN" << std::endl;
            } catch (const std::exception &e) {
                // The message is flattened to one line so the parent reads each "FALLA" report as
                // a single line.
                QString texto = TextoDeError(e);
                texto.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
                std::cout << "FALLA " << texto.toStdString() << std::endl;
            }
        };
        // A zero-interval timer gives one save per event-loop turn. After veces saves the loop
        // quits; with veces 0 it runs until the process is ended.
        if (conTerminacion) {
            // One save per turn of the event loop, as a window's actions run
            long i = 0;
            QTimer turno;
            QObject::connect(&turno, &QTimer::timeout, [&] {
                escribe(i++);
                if (veces > 0 && i >= veces)
                    QCoreApplication::quit();
            });
            turno.start(0);
            QCoreApplication::exec();
        } else {
            for (long i = 0; veces == 0 || i < veces; ++i)
                escribe(i);
        }
    } catch (const std::exception &e) {
        std::cerr << "No se pudo conectar: " << e.what() << std::endl;
        return 3;
    }
    return 0;
}

// Separate channels keep stderr out of the lines parsed from stdout. The child is this same
// executable, given TZM_HIJO_TERMINACION only when ConTerminacion is set.
Hijo::Hijo(Operacion Op, const std::string &Servidor, const std::string &Estados, int Veces, bool ConTerminacion)
{
    proceso_.setProcessChannelMode(QProcess::SeparateChannels);
    if (ConTerminacion) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TZM_HIJO_TERMINACION"), QStringLiteral("1"));
        proceso_.setProcessEnvironment(entorno);
    }
    proceso_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--tzm-hijo"), QString::fromLatin1(NombreDe(Op)), QString::fromStdString(Servidor),
                    QString::fromStdString(Estados), QString::number(Veces)});
}

// A child still running when Hijo is destroyed is killed and waited for.
Hijo::~Hijo()
{
    if (proceso_.state() != QProcess::NotRunning)
        Mata();
}

// Appends new output and splits off complete lines. A partial last line stays in pendiente_ until
// its newline arrives.
void Hijo::Lee()
{
    pendiente_ += proceso_.readAllStandardOutput();
    for (qsizetype fin; (fin = pendiente_.indexOf('\n')) >= 0;) {
        lineas_ << QString::fromUtf8(pendiente_.left(fin));
        pendiente_.remove(0, fin + 1);
    }
}

// Scans the unseen lines from leidas_ and polls for more in steps of at most 100 ms. Returns false
// once Ms has passed or the child has ended without the line.
bool Hijo::EsperaLinea(const QString &Prefijo, int Ms)
{
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        Lee();
        for (; leidas_ < lineas_.size(); ++leidas_)
            if (lineas_[leidas_].startsWith(Prefijo)) {
                ++leidas_;   // the lines after it stay for the next wait
                return true;
            }
        const qint64 resta = Ms - reloj.elapsed();
        if (resta <= 0 || proceso_.state() == QProcess::NotRunning)
            return false;
        proceso_.waitForReadyRead(static_cast<int>(std::min<qint64>(resta, 100)));
    }
}

// This is the line the child's getline waits for before it starts saving.
void Hijo::Arranca()
{
    proceso_.write("YA\n");
    proceso_.waitForBytesWritten(5000);
}

// Waits up to 30 s after SIGKILL, then collects any output left unread.
void Hijo::Mata()
{
    ::kill(static_cast<pid_t>(proceso_.processId()), SIGKILL);
    proceso_.waitForFinished(30000);
    Lee();
}

void Hijo::Senal(int S)
{
    ::kill(static_cast<pid_t>(proceso_.processId()), S);
}

// Unlike Termina, Fin returns the exit code itself, so the parent can check the child's codes 2
// and 3.
int Hijo::Fin(int Ms)
{
    const bool fin = proceso_.waitForFinished(Ms);
    Lee();
    return fin && proceso_.exitStatus() == QProcess::NormalExit ? proceso_.exitCode() : -1;
}

bool Hijo::Termina(int Ms)
{
    const bool fin = proceso_.waitForFinished(Ms);
    Lee();
    return fin && proceso_.exitStatus() == QProcess::NormalExit && proceso_.exitCode() == 0;
}

// Returns only the stderr data that has arrived since the last read.
QString Hijo::Errores()
{
    return QString::fromUtf8(proceso_.readAllStandardError());
}

}   // namespace concurrencia

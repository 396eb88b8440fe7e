// Large campus databases for the benchmarks: school cycles grouped into administrative cycles,
// counting periods over the first cycles, and enrolments spread over every cycle. The data are
// written by one isql-fb script of EXECUTE BLOCK loops (a million enrolments load in seconds),
// into a copy of the empty template database built from sql/.
//
// Shape of the data, for sizes N cycles, A administrative cycles, P periods of C cycles and
// E enrolments (i counts cycles from 0, j enrolments from 0):
//   cycle i        CICLO 1000 + i/10, SUBCICLO 1 + i%10 (so CICLO*1000+SUBCICLO is unique)
//   its admin cycle a = i*A/N (consecutive cycles share one): CICLOA 1000 + a/10, SUBCICLOA 1 + a%10
//   period p       key "P" + p+1 in six digits, description "PERIODO " + key, cycles p*C .. p*C+C-1
//   enrolment j    cycle j%N; student r + (c/3)*R with r = j/N, R = ceil(E/N): every student is
//                  enrolled in up to three neighbouring cycles; every k-th one is dropped.
#pragma once

#include <string>

namespace campus {

struct Tamanos {
    int ciclos = 0;                  // rows of DTZ010D1
    int ciclosAdministrativos = 0;   // distinct (CICLOA, SUBCICLOA); 1..ciclos
    int periodos = 0;                // rows of PERIODOSCONTEO
    int ciclosPorPeriodo = 0;        // rows of PERIODOSCONTEO_DET per period; periodos*this <= ciclos
    long long inscripciones = 0;     // rows of DTZ230D1
    int cadaBaja = 0;                // every k-th enrolment has a drop date; 0: none

    std::string Nombre() const;   // for file names: "c10000_a5000_p0x0_e0_b0"
};

// Fills an empty campus database (the schema only) through isql-fb. base is what isql-fb
// connects to (a local path for the embedded engine, or host:path); clave, when not empty,
// reaches isql through its environment, never its command line. Throws std::runtime_error.
void LlenaCampus(const std::string &base, const Tamanos &t, const std::string &clave = {});

// A database of those sizes, generated once into the build folder's cache and reused: the
// path of the cached file. Copy it before opening it with the embedded engine, which lets one
// process at a time use a file.
std::string CampusEnCache(const Tamanos &t);

// A fresh copy of the cached database at destino (created or replaced).
void CopiaCampus(const Tamanos &t, const std::string &destino);

// The script LlenaCampus runs, after its CONNECT line.
std::string GuionCampus(const Tamanos &t);

// Runs isql-fb on a script file in a process of its own, output discarded, as cheaply as a
// shell would start it (the timing of the comparisons); false when it fails.
bool CorreIsql(const std::string &Guion);

// Writes a script file: a CONNECT to base as SYSDBA, then Cuerpo, then QUIT.
void EscribeGuion(const std::string &Ruta, const std::string &Base, const std::string &Cuerpo);

// The plan the engine chooses for each statement (isql-fb with SET PLANONLY), as isql prints it.
std::string PlanIsql(const std::string &Base, const std::string &Sentencias);

}   // namespace campus

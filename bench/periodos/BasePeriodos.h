// A campus database with many cycles and periods for the periods benchmarks, made once per
// size into the build folder's cache by one isql-fb script of EXECUTE BLOCK loops (writes
// asynchronous while loading). Shape, for C cycles, D of them in periods and P periods
// (i counts from 0):
//   cycle i    CICLO 1000 + i/10, SUBCICLO 1 + i%10, its own administrative cycle
//   period p   key "P" + p+1 in six digits, description "PERIODO " + (p*7919 mod 100003), so
//              description order is not key order; periods p < D hold cycle p (NR 1)
// A shared large-campus generator can take its place: only BasePeriodos's result is used.
#pragma once

#include <string>

namespace banco {

struct TamanosPeriodos {
    int ciclos = 0;
    int ciclosEnPeriodos = 0;   // <= ciclos and <= periodos
    int periodos = 0;
    std::string Nombre() const;
};

// Path of the cached database of these sizes, generated when missing or older than the
// schema. Copy it before use: the
// embedded engine lets one process at a time open a file.
std::string BasePeriodos(const TamanosPeriodos &t);

// The script that fills an empty database, after its CONNECT line.
std::string GuionPeriodos(const TamanosPeriodos &t);

}   // namespace banco

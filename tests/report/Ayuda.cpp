#include "Ayuda.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace prueba {

QString RutaPlantilla(const QString& nombre)
{
    return QStringLiteral(TZM_PRUEBAS_REPORTE "/plantillas/") + nombre;
}

QByteArray LeeArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no se pudo leer " << ruta.toStdString();
        return {};
    }
    return f.readAll();
}

void ComparaConReferencia(const QString& nombre, const QString& obtenido)
{
    const QString referencia = QStringLiteral(TZM_PRUEBAS_REPORTE "/golden/%1.txt").arg(nombre);
    const QString salida = QStringLiteral(TZM_SALIDA_PRUEBAS "/%1.obtenido.txt").arg(nombre);

    if (qEnvironmentVariable("TZM_ACTUALIZA_REFERENCIAS") == QStringLiteral("1")) {
        QFile f(referencia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << referencia.toStdString();
        f.write(obtenido.toUtf8());
        std::cout << "[ referencia reescrita ] " << referencia.toStdString() << '\n';
        return;
    }

    {
        QFile f(salida);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << salida.toStdString();
        f.write(obtenido.toUtf8());
    }
    if (!QFile::exists(referencia))
        FAIL() << "Falta la referencia " << referencia.toStdString() << ".\nRevise "
               << salida.toStdString()
               << " y cópiela allí, o ejecute con TZM_ACTUALIZA_REFERENCIAS=1 a propósito.";

    const QString esperado = QString::fromUtf8(LeeArchivo(referencia));
    if (esperado == obtenido) {
        QFile::remove(salida);
        return;
    }
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), referencia, salida});
    diff.waitForFinished(10000);
    FAIL() << "El resultado difiere de la referencia " << referencia.toStdString() << ":\n"
           << diff.readAllStandardOutput().toStdString();
}

void AsignaCelda(reporte::Banda& banda, const QString& etiqueta, const QString& celda)
{
    reporte::Etiqueta* e = banda.BuscaEtiqueta(etiqueta);
    if (!e)
        return;
    if (celda.contains(QStringLiteral("[FN]")))
        e->fuente.negrita = false;
    if (celda.contains(QStringLiteral("[FB]")))
        e->fuente.negrita = true;
    if (celda.contains(QStringLiteral("[DER]")))
        e->alineacion = reporte::Alineacion::Derecha;
    if (celda.contains(QStringLiteral("[IZQ]")))
        e->alineacion = reporte::Alineacion::Izquierda;
    QString texto = celda;
    for (const char* t : {"[FN]", "[FB]", "[DER]", "[IZQ]"})
        texto.remove(QLatin1String(t));
    e->texto = texto;
}

reporte::ManejadorBanda ManejadorEstado(std::vector<QStringList> filas,
                                        std::vector<std::pair<QString, QString>> titulo)
{
    auto renglon = std::make_shared<int>(0);
    return [filas = std::move(filas), titulo = std::move(titulo), renglon](reporte::EventoBanda& ev) mutable {
        if (ev.banda.nombre == QStringLiteral("BANDA_TITULO")) {
            for (const auto& [etiqueta, valor] : titulo)
                if (reporte::Etiqueta* e = ev.BuscaEtiqueta(etiqueta))
                    e->texto = valor;
            if (reporte::Banda* ciclo = ev.reporte.BuscaBanda(QStringLiteral("BANDA_REPETIR")))
                ciclo->vecesImprime = int(filas.size());
            *renglon = 0;
        } else if (ev.banda.nombre == QStringLiteral("BANDA_REPETIR")) {
            if (*renglon >= int(filas.size()))
                return;
            QStringList& fila = filas[*renglon];
            while (fila.size() < 5)
                fila << QString();
            if (fila[4] == QStringLiteral("NEWPAGE")) {
                fila[4].clear();
                ev.NuevaPagina();
            }
            for (int c = 0; c < 5; ++c)
                AsignaCelda(ev.banda, QStringLiteral("ColDato%1").arg(c + 1), fila[c]);
            ++*renglon;
        }
    };
}

QByteArray Ejecuta(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(' ').toStdString()
                      << " falló: " << p.readAllStandardError().toStdString()
                      << p.errorString().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

}  // namespace prueba

/*
 * Helpers shared by the report-engine tests: fixture paths, a golden-file comparison, a scripted
 * band handler, two sample documents and running an outside program. ManejadorEstado turns a list
 * of rows and title pairs into a handler, and for each cell AsignaCelda applies the weight and
 * alignment tokens and sets the label text. ReportePlantel and ReporteHostil build their rows,
 * call ManejadorEstado and compose with ComponeReporte. Problems are reported through gtest
 * failures (ADD_FAILURE, FAIL), and helpers that return data return an empty value after a
 * failure.
 */
#include "Ayuda.h"

#include "report/Plantilla.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace prueba {

QString RutaPlantilla(const QString &nombre)
{
    // TZM_PRUEBAS_REPORTE is a string macro joined to the literal at compile time; nombre is
    // appended as given, without a separator check.
    return QStringLiteral(TZM_PRUEBAS_REPORTE "/plantillas/") + nombre;
}

QByteArray LeeArchivo(const QString &ruta)
{
    QFile f(ruta);
    // The failure is non-fatal and the result is empty, so the caller goes on and usually fails
    // again at its comparison.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no se pudo leer " << ruta.toStdString();
        return {};
    }
    return f.readAll();
}

void ComparaConReferencia(const QString &nombre, const QString &obtenido)
{
    // The reference lives in the source tree; the obtained text goes to the build output folder.
    const QString referencia = QStringLiteral(TZM_PRUEBAS_REPORTE "/golden/%1.txt").arg(nombre);
    const QString salida = QStringLiteral(TZM_SALIDA_PRUEBAS "/%1.obtenido.txt").arg(nombre);

    // Only the exact value "1" rewrites the reference. The test then returns without comparing, so
    // it passes.
    if (qEnvironmentVariable("TZM_ACTUALIZA_REFERENCIAS") == QStringLiteral("1")) {
        QFile f(referencia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << referencia.toStdString();
        f.write(obtenido.toUtf8());
        std::cout << "[ referencia reescrita ] " << referencia.toStdString() << '\n';
        return;
    }

    {
        // The inner block closes the file when f leaves scope, so the text is on disk before diff
        // reads it.
        QFile f(salida);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << salida.toStdString();
        f.write(obtenido.toUtf8());
    }
    // FAIL returns from this helper, so a missing reference is never compared or created.
    if (!QFile::exists(referencia))
        FAIL() << "Falta la referencia " << referencia.toStdString() << ".\nRevise " << salida.toStdString()
               << " y cópiela allí, o ejecute con TZM_ACTUALIZA_REFERENCIAS=1 a propósito.";

    const QString esperado = QString::fromUtf8(LeeArchivo(referencia));
    if (esperado == obtenido) {
        // On a match the obtained file is removed, so the build folder keeps only the outputs that
        // differ.
        QFile::remove(salida);
        return;
    }
    QProcess diff;
    // The reference is passed first, so "-" lines are expected text and "+" lines are obtained
    // text. If diff cannot run within 10 s, the test still fails, only without the diff.
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), referencia, salida});
    diff.waitForFinished(10000);
    FAIL() << "El resultado difiere de la referencia " << referencia.toStdString() << ":\n"
           << diff.readAllStandardOutput().toStdString();
}

void AsignaCelda(reporte::Banda &banda, const QString &etiqueta, const QString &celda)
{
    // A label the template lacks is skipped silently, so one handler serves templates with fewer
    // labels.
    reporte::Etiqueta *e = banda.BuscaEtiqueta(etiqueta);
    if (!e)
        return;
    // The tokens are checked in a fixed order, so a cell holding both [FN] and [FB] ends bold, and
    // one holding both [DER] and [IZQ] ends left. A cell without a token leaves the label's look
    // untouched, so it keeps whatever the previous print of the band set.
    if (celda.contains(QStringLiteral("[FN]")))
        e->fuente.negrita = false;
    if (celda.contains(QStringLiteral("[FB]")))
        e->fuente.negrita = true;
    if (celda.contains(QStringLiteral("[DER]")))
        e->alineacion = reporte::Alineacion::Derecha;
    if (celda.contains(QStringLiteral("[IZQ]")))
        e->alineacion = reporte::Alineacion::Izquierda;
    QString texto = celda;
    // Every occurrence of each token is removed, wherever it stands in the cell.
    for (const char *t : {"[FN]", "[FB]", "[DER]", "[IZQ]"})
        texto.remove(QLatin1String(t));
    e->texto = texto;
}

reporte::ManejadorBanda ManejadorEstado(std::vector<QStringList> filas, std::vector<std::pair<QString, QString>> titulo)
{
    // The row position lives in a shared_ptr, so every copy of the handler advances one common
    // counter.
    auto renglon = std::make_shared<int>(0);
    return [filas = std::move(filas), titulo = std::move(titulo), renglon](reporte::EventoBanda &ev) mutable {
        if (ev.banda.nombre == QStringLiteral("BANDA_TITULO")) {
            for (const auto &[etiqueta, valor] : titulo)
                if (reporte::Etiqueta *e = ev.BuscaEtiqueta(etiqueta))
                    e->texto = valor;
            // The title sets the loop band's print count to the number of rows, so the band prints
            // once per row. It also resets the counter, so a new title print starts again at row
            // 0.
            if (reporte::Banda *ciclo = ev.reporte.BuscaBanda(QStringLiteral("BANDA_REPETIR")))
                ciclo->vecesImprime = int(filas.size());
            *renglon = 0;
        } else if (ev.banda.nombre == QStringLiteral("BANDA_REPETIR")) {
            // Prints beyond the last row change nothing, and the labels keep their previous text.
            if (*renglon >= int(filas.size()))
                return;
            QStringList &fila = filas[*renglon];
            // Short rows such as {} or {"", "[FN]2021-1"} are padded to five cells, so fila[4] and
            // the loop below stay in range.
            while (fila.size() < 5)
                fila << QString();
            // The marker is cleared in the handler's own copy of the rows, so it never reaches the
            // label; the new page is requested before the cells are filled.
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

reporte::Documento ReportePlantel(const QString &plantilla)
{
    const reporte::Reporte rep = reporte::LeePlantilla(plantilla);
    // Three opening rows (a blank, the PERIODOS heading that forces a new page, a blank), then 20
    // periods of 6 rows each, 123 rows in all.
    std::vector<QStringList> filas{{}, {"[FB]PERIODOS", "", "", "", "NEWPAGE"}, {}};
    // 20 periods of 6 rows: heading, data, three cycles, blank.
    for (int i = 0; i < 20; ++i) {
        const int anio = 2026 - i;
        // The key "00123" is kept as text, so its leading zeros must survive every export.
        const QString clave = i == 7 ? QStringLiteral("00123") : QString::number(anio);
        QString descripcion = QStringLiteral("Ciclo escolar %1-%2").arg(anio).arg(anio + 1);
        if (i == 3)
            descripcion = QStringLiteral("Periodo de conteo extraordinario del año con cuota de "
                                         "inscripción de 1 250,00 € por alumno y señal de pago");
        filas.push_back({"[FB]Clave", "[FB]Descripción", "[FB]Inscritos", "", "[FB]Status - Fecha - Hora"});
        // For i = 0 the row reads 1400 enrolled, "16/12/2026 - 05:43". For i = 19 it reads 1400 −
        // 703 = 697 and "12/12/2007 - 06:24" (16 − 19 % 15 = 12, 5 + 19 % 18 = 6, 43 − 19 = 24).
        filas.push_back({QStringLiteral("[FN]") + clave, QStringLiteral("[FN]") + descripcion,
                         QStringLiteral("[FN]%1").arg(1400 - 37 * i), QString(),
                         QStringLiteral("[FN]MODIFICADO - %1/12/%2 - %3:%4")
                             .arg(16 - i % 15, 2, 10, QLatin1Char('0'))
                             .arg(anio)
                             .arg(5 + i % 18, 2, 10, QLatin1Char('0'))
                             .arg(43 - i, 2, 10, QLatin1Char('0'))});
        for (int c = 1; c <= 3; ++c)
            filas.push_back({QString(), QStringLiteral("[FN]%1-%2").arg(anio).arg(c)});
        filas.push_back({});
    }
    // These pairs are the title labels of BANDA_TITULO, set each time the title prints.
    const std::vector<std::pair<QString, QString>> plantel{
        {"Nombre1", "Colegio Señorial del Año Nuevo y de las Artes y Oficios de la Región Norte"},
        {"Nombre2", "Educación Integral Ñandú, S.C."},
        {"Domicilio", "Av. Peñuelas Poniente"},
        {"NoExterior", "13"},
        {"NoInterior", "B-3"},
        {"Colonia", "Cañada Honda"},
        {"Referencia_Domicilio",
         "Frente al jardín principal, junto a la panadería «La Espiga» y "
         "a la papelería del señor Núñez, a dos cuadras del mercado"},
        {"CP", "00123"},
        {"Ciudad", "Monterrey"},
        {"Municipio", "San Nicolás de los Garza"},
        {"Estado", "Nuevo León"},
        {"Pais", "México"},
        {"Lada", "81"},
        {"Telefonos", "8123 4567, 8123 4568"},
        {"Fax", "8123 4569"},
        {"Email", "dirección@señorial.edu.mx"},
        {"WebSite", "www.señorial.edu.mx"},
        {"Registro1", "ESA850101AB1"},
        {"Registro2", "SEP-19-0457"},
        {"Registro3", "Cuota 1 250,00 €"},
        {"Representante", "ÑUÑO ÁLVAREZ ÍÑIGUEZ"},
        {"Puesto", "Directora general"},
        {"Version", "5"},
        {"Ext", "DEW"},
    };
    return reporte::ComponeReporte(rep, ManejadorEstado(filas, plantel));
}

const QString kTituloHostil = QStringLiteral("Altas & bajas <2026> \"Norte\" 'Sur'");

reporte::Documento ReporteHostil()
{
    // rep is not const, so the hostile title can replace the template's own.
    reporte::Reporte rep = reporte::LeePlantilla(RutaPlantilla(QStringLiteral("estado.QR2")));
    rep.titulo = kTituloHostil;
    // The hostile title pairs set only three labels; the rest keep the template's text.
    return reporte::ComponeReporte(
        rep,
        ManejadorEstado({{"[FB]Clave", "[FB]Descripción", "[FB]Inscritos", "", "[FB]Status - Fecha - Hora"},
                         {"[FN]A&B", "[FN]Altas & bajas <2026>", "[DER]-3.50", "", "[FN]=1+1"},
                         {"[FN]<", "[FN]Dice \"hola\" y 'adiós' </div>", "[DER]+5", "", "[FN]@SUMA(A1)"},
                         {"[FN]]]>", "[FN]Primera\nsegunda línea", "[DER]7", "", "[FN]uno\tdos"},
                         {"[FN]\\par}", "[FN]Supercalifragilísticoespialidosoextraordinariamentelarguísimo", "[DER]-x",
                          "", "[FN]\r\n=2"},
                         {"[FN]{\\b x}", "[FN]&amp; &lt;", "[DER]--1", "", "[FN]\t-3"}},
                        {{QStringLiteral("Nombre1"), QStringLiteral("Altas & bajas <\"Norte\">")},
                         {QStringLiteral("Domicilio"), QStringLiteral("Calle 5 & 6\tlocal <B>")},
                         {QStringLiteral("Telefonos"), QStringLiteral("=HYPERLINK(\"http://x\")")}}));
}

QByteArray Ejecuta(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // A timeout of 60 s, a crash or a nonzero exit code all fail. The message joins stderr with
    // QProcess's error string, and the result is empty.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(' ').toStdString()
                      << " falló: " << p.readAllStandardError().toStdString() << p.errorString().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

}   // namespace prueba

// Screenshots of the preview window for the documentation: the status report template with
// sample data, shown with the plain tool bar and with the ribbon in two colour schemes.
// Run under a display (xvfb-run) with the target folder as argument.
#include "Ayuda.h"

#include "report/Plantilla.h"
#include "report/VistaPrevia.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace reporte;

namespace {

// The rows follow the layout of ReportePlantel on a smaller scale. Three periods of heading, data,
// one row per cycle and a blank give 5 + 6 + 5 rows, plus the 3 opening rows, 19 in all.
Documento Muestra()
{
    // TZM_FUENTES points at the source tree, so the shots show the template that ships with the
    // program.
    const Reporte rep = LeePlantilla(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"));
    std::vector<QStringList> filas{{}, {"[FB]PERIODOS", "", "", "", "NEWPAGE"}, {}};
    const struct {
        const char *clave;
        const char *descripcion;
        int inscritos;
        const char *fecha;
        QStringList ciclos;
    } periodos[] = {
        {"2024", "Ciclo escolar 2024-2025", 1284, "12/08/2024 - 09:15", {"2024-1", "2024-2"}},
        {"2023", "Ciclo escolar 2023-2024", 1197, "14/08/2023 - 10:02", {"2023-1", "2023-2", "2023-3"}},
        {"2022", "Ciclo escolar 2022-2023", 1150, "15/08/2022 - 08:47", {"2022-1", "2022-2"}},
    };
    for (const auto &p : periodos) {
        filas.push_back({"[FB]Clave", "[FB]Descripción", "[FB]Inscritos", "", "[FB]Status - Fecha - Hora"});
        filas.push_back({QStringLiteral("[FN]") + p.clave, QStringLiteral("[FN]") + p.descripcion,
                         QStringLiteral("[FN]%1").arg(p.inscritos), QString(),
                         QStringLiteral("[FN]MODIFICADO - ") + p.fecha});
        for (const QString &c : p.ciclos)
            filas.push_back({QString(), QStringLiteral("[FN]") + c});
        filas.push_back({});
    }
    const std::vector<std::pair<QString, QString>> plantel{
        {"Nombre1", "Colegio Tizamar del Norte"},
        {"Nombre2", "Educación Integral del Norte, S.C."},
        {"Domicilio", "Av. Reforma"},
        {"NoExterior", "120"},
        {"NoInterior", "B"},
        {"Colonia", "Centro"},
        {"Referencia_Domicilio", "Frente al jardín principal"},
        {"CP", "64000"},
        {"Ciudad", "Monterrey"},
        {"Municipio", "Monterrey"},
        {"Estado", "Nuevo León"},
        {"Pais", "México"},
        {"Lada", "81"},
        {"Telefonos", "8123 4567, 8123 4568"},
        {"Fax", "8123 4569"},
        {"Email", "direccion@tizamar-norte.edu.mx"},
        {"WebSite", "www.tizamar-norte.edu.mx"},
        {"Registro1", "ETN850101AB1"},
        {"Registro2", "SEP-19-0457"},
        {"Registro3", ""},
        {"Representante", "María Fernanda Garza Treviño"},
        {"Puesto", "Directora general"},
        {"Version", "5"},
        {"Ext", "DEW"},
    };
    return ComponeReporte(rep, prueba::ManejadorEstado(filas, plantel));
}

bool Captura(VistaPrevia &v, const QString &ruta, int pagina)
{
    // A fixed window size gives every screenshot the same dimensions.
    v.resize(1100, 760);
    v.show();
    // Pending events are processed so the window is shown and laid out before navigating.
    QApplication::processEvents();
    v.IrAPagina(pagina);
    v.AjustaAncho();
    // The page is requested again after fitting the width, so the view ends on it whatever the fit
    // did to the scroll position.
    v.IrAPagina(pagina);
    // Let the view settle (scroll, repaint) before grabbing.
    QEventLoop espera;
    // A local event loop runs for 400 ms, letting scrolling and repaints happen before the grab.
    QTimer::singleShot(400, &espera, &QEventLoop::quit);
    espera.exec();
    // grab() renders the widget into a pixmap, and save() picks the format from the ".png"
    // extension.
    const bool ok = v.grab().save(ruta);
    std::printf("%s %s\n", ok ? "escrita" : "NO escrita", qPrintable(ruta));
    return ok;
}

}   // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Exit code 2 marks wrong usage, apart from 1 for a screenshot that could not be saved.
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const Documento doc = Muestra();
    bool ok = true;
    {
        // Each preview lives in its own block, so its window is destroyed before the next one
        // opens. The second argument chooses the ribbon; here it is the plain tool bar, shown on
        // page 1.
        VistaPrevia v(doc, false);
        ok &= Captura(v, dir.filePath("report-preview-plain.png"), 1);
    }
    {
        VistaPrevia v(doc, true, ColoresVista::Omision());
        // The ribbon with the default colour scheme, shown on page 2.
        ok &= Captura(v, dir.filePath("report-preview-ribbon.png"), 2);
    }
    {
        // "fondoNuez", scheme 0, in its Windows colour values.
        ColoresVista c;
        c.fondo = ColoresVista::DesdeWindows(0xAFCCE1);
        c.texto = ColoresVista::DesdeWindows(0x000000);
        c.borde = ColoresVista::DesdeWindows(0x8DB7D4);
        c.activo = ColoresVista::DesdeWindows(0x366C95);
        c.textoActivo = ColoresVista::DesdeWindows(0xAFCCE1);
        c.iconos = ColoresVista::DesdeWindows(0x366C95);
        c.iconosActivos = ColoresVista::DesdeWindows(0xAFCCE1);
        c.barra = ColoresVista::DesdeWindows(0x366C95);
        c.barraVista = ColoresVista::DesdeWindows(0xAFCCE1);
        VistaPrevia v(doc, true, c);
        ok &= Captura(v, dir.filePath("report-preview-ribbon-nuez.png"), 1);
    }
    // The program returns 0 only if all three files were saved.
    return ok ? 0 : 1;
}

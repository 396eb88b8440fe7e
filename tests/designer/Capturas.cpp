// Not a test: writes the designer's screenshots to docs/screenshots, with the shipped status
// report template open. Run it under xvfb-run; the pictures are looked at and committed on
// purpose.
#include "common/Texto.h"
#include "designer/Lienzo.h"
#include "designer/VentanaDiseno.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
#include "platform/Estacion.h"

#include <QDir>
#include <QMainWindow>
#include <QTest>

#include <cstdio>

namespace {

bool Guarda(QWidget &w, const QString &nombre)
{
    QTest::qWait(300);
    const QString ruta = QStringLiteral(TZM_FUENTES "/docs/screenshots/") + nombre;
    const bool ok = w.grab().save(ruta);
    std::printf("%s %s\n", ok ? "escrita" : "NO escrita", qPrintable(ruta));
    return ok;
}

}   // namespace

int main(int argc, char **argv)
{
    IniciaEstacion();
    IniciaTexto();
    AplicacionTzm app(argc, argv);
    // No scheme file there: the default scheme, as on a workstation that never chose one.
    CargaEsquema(QStringLiteral(TZM_FUENTES "/resources"));

    disenador::VentanaDiseno v;
    v.resize(1400, 900);
    v.show();
    if (!QTest::qWaitForWindowExposed(&v)
        || !v.Abre(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2")))
        return 1;
    disenador::Lienzo *l = v.Canvas();
    v.AjustaAncho();
    // A campus label selected: the property panel shows it.
    const auto &bandas = v.Modelo()->reporte().bandas;
    for (int b = 0; b < int(bandas.size()); ++b)
        for (int e = 0; e < int(bandas[b].etiquetas.size()); ++e)
            if (bandas[b].etiquetas[e].nombre == QStringLiteral("Domicilio"))
                l->Selecciona({{b, e}});
    bool ok = Guarda(v, QStringLiteral("disenador.png"));

    // The loop band selected, the whole page in view.
    v.AjustaPagina();
    for (int b = 0; b < int(bandas.size()); ++b)
        if (bandas[b].nombre == QStringLiteral("BANDA_REPETIR"))
            l->Selecciona({}, b);
    ok = Guarda(v, QStringLiteral("disenador-banda.png")) && ok;

    // The preview with the sample rows.
    v.VistaPreliminar();
    auto *vista = v.findChild<QMainWindow *>(QStringLiteral("VistaMuestra"));
    if (!vista)
        return 1;
    vista->resize(1100, 800);
    ok = Guarda(*vista, QStringLiteral("disenador-vista.png")) && ok;
    return ok ? 0 : 1;
}

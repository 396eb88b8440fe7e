// The options page's "Reporte de Estado": the template from the program's folder, laid out on
// the campus database and shown in the preview window.
#include "wizard/ReporteEstado.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_MensajePer.h"
#include "report/Plantilla.h"
#include "report/VistaPrevia.h"
#include "startup/Dm_Sistema.h"
#include "startup/RelojDeArena.h"

namespace {

// Each of the nine scheme colours goes through ColorQt into the preview's matching colour.
reporte::ColoresVista ColoresDelEsquema()
{
    const DatosEsquema &e = Esquema();
    reporte::ColoresVista c;
    c.barraVista = ColorQt(e.ColorBarraVista);
    c.activo = ColorQt(e.ColorActivo);
    c.textoActivo = ColorQt(e.ColorTextoActivo);
    c.barra = ColorQt(e.ColorBarra);
    c.texto = ColorQt(e.ColorTexto);
    c.borde = ColorQt(e.ColorBorde);
    c.fondo = ColorQt(e.ColorFondo);
    c.iconos = ColorQt(e.ColorIconos);
    c.iconosActivos = ColorQt(e.ColorIconosActivos);
    return c;
}

}   // namespace

void ImprimeReporteEstado(QWidget *Padre)
{
    const std::string ruta = RutaReporteEstado();
    // Without the template there is only the message, and no preview.
    if (!ExisteArchivo(ruta)) {
        MensajeInfo(QStringLiteral("No se encontro el Archivo \"REP_ESTADO_RINS.QR2\" en la carpeta de reportes "
                                   "del sistema"));
        return;
    }
    // A damaged template, like a database error, reaches the application-wide handler
    const reporte::Reporte plantilla = reporte::LeePlantilla(DeCp1252(ruta));
    reporte::Documento documento;
    {
        // The hourglass lives only while the report is composed and is gone before the preview
        // window is built.
        RelojDeArena reloj;
        TReporteEstado reporte;
        documento = reporte.Compone(plantilla);
    }
    auto *vista = new reporte::VistaPrevia(std::move(documento), VistaPreviaConEstilo, ColoresDelEsquema(), Padre);
    vista->setObjectName(QStringLiteral("VistaReporteEstado"));
    // The preview is created on the heap and owned by nobody else. It deletes itself on close, and
    // it blocks the whole application while open.
    vista->setAttribute(Qt::WA_DeleteOnClose);
    vista->setWindowModality(Qt::ApplicationModal);
    // The preview's warnings and notices use the suite's message dialog, with the error and
    // information icons.
    vista->avisa = [](const QString &Titulo, const QString &Texto) { MensajeDlg(Texto, Titulo, mensaje::kError); };
    vista->informa = [](const QString &Titulo, const QString &Texto) {
        MensajeDlg(Texto, Titulo, mensaje::kInformacion);
    };
    // The scheme is applied on every showing. Because vista is the context, the connection ends
    // with the window.
    QObject::connect(vista, &reporte::VistaPrevia::mostrada, vista, [vista] { AplicaEsquema(vista); });
    vista->show();
}

/*
 * Builds the second data module, publishing it through the global pointer and reporting any setup
 * exception through ReportaError.
 */
#include "startup/Dm_Tzmxxi.h"

#include "platform/Sistema.h"
#include "startup/Errores.h"

#include <exception>

TDm_Tzmxxi *Dm_Tzmxxi = nullptr;

TDm_Tzmxxi::TDm_Tzmxxi()
{
    Dm_Tzmxxi = this;
    try {
        Dm_TzmxxiCreate();
    } catch (const std::exception &e) {
        ReportaError(e);
    }
}

TDm_Tzmxxi::~TDm_Tzmxxi()
{
    // Clears the global only while it still points here, so a newer module's pointer is kept.
    if (Dm_Tzmxxi == this)
        Dm_Tzmxxi = nullptr;
}

void TDm_Tzmxxi::Dm_TzmxxiCreate()
{
    FormatoFechaCorta = "dd/mm/yyyy";
}

#pragma once
// Every record class: a layout header is included here and its list of classes gathered below.
#include "model/Base.h"
#include "model/Dip.h"
#include "model/Espectro.h"
#include "model/EventoVelka.h"
#include "model/Info.h"
#include "model/InrushCurrent.h"
#include "model/Interrupcion.h"
#include "model/MapaDeBits.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/PerfilRMS.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"
#include "model/VRT.h"

// X(class): every record class, gathered from the lists at the end of the layout headers.
// clang-format off
#define LUMARIX_RECORD_KINDS(X) \
    LUMARIX_BASE_KINDS(X) \
    LUMARIX_MEDIDA_KINDS(X) \
    LUMARIX_MEDIDA_RECORDS_KINDS(X) \
    LUMARIX_UNBALANCE_VN_KINDS(X) \
    LUMARIX_PST_KINDS(X) \
    LUMARIX_ESPECTRO_KINDS(X) \
    LUMARIX_VHARM_KINDS(X) \
    LUMARIX_DIP_KINDS(X) \
    LUMARIX_INTERRUPCION_KINDS(X) \
    LUMARIX_VRT_KINDS(X) \
    LUMARIX_TRANSITORIO_KINDS(X) \
    LUMARIX_PERFIL_RMS_KINDS(X) \
    LUMARIX_MAPA_DE_BITS_KINDS(X) \
    LUMARIX_INRUSH_CURRENT_KINDS(X) \
    LUMARIX_INFO_KINDS(X) \
    LUMARIX_EVENTO_VELKA_KINDS(X)
// clang-format on

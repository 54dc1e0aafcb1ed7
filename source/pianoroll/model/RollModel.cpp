/*
 * Starts each persisted value of the loop, trigger, editor and UI lists at its declared initial
 * value, cast to its type, through its rollPersisted accessor; session entries drop their extra
 * member argument.
 */
#include "pianoroll/model/RollModel.h"

#include "pianoroll/model/RollPersistedValues.h"

RollModel::RollModel()
{
#define NOCTAVELLE_START_AT_DEFAULT(name, type, initial, limits) \
    rollPersisted::name (*this) = static_cast<type> (initial);
#define NOCTAVELLE_START_SESSION_VALUE_AT_DEFAULT(name, type, initial, limits, member) \
    NOCTAVELLE_START_AT_DEFAULT (name, type, initial, limits)
    NOCTAVELLE_LOOP_VALUES (NOCTAVELLE_START_SESSION_VALUE_AT_DEFAULT)
    NOCTAVELLE_TRIGGER_VALUES (NOCTAVELLE_START_SESSION_VALUE_AT_DEFAULT)
    NOCTAVELLE_EDITOR_VALUES (NOCTAVELLE_START_AT_DEFAULT)
    NOCTAVELLE_UI_VALUES (NOCTAVELLE_START_AT_DEFAULT)
#undef NOCTAVELLE_START_SESSION_VALUE_AT_DEFAULT
#undef NOCTAVELLE_START_AT_DEFAULT
}

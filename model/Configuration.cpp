/*
 * Assigns by first putting the target's kept fields into the by-value source, then moving
 * everything back.
 */
#include "model/Configuration.h"

#include <utility>

Configuration& Configuration::operator=(Configuration source)
{
    source.measurementName = std::move(measurementName);
    source.Me = Me;
    source.NomFa = NomFa;
    source.notes = std::move(notes);
    ConfigurationFields::operator=(std::move(source));
    return *this;
}

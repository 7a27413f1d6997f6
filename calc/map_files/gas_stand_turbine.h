// Reads a turbine map as makers' test benches export it: a table of measured points,
// one a row, its columns named in the last two comment lines ("%  VNT  NT*  PRT  WT*
// ETAT" over their units) or in one plain CSV header ("NT*,PRT,WT*,EtaT"), with the
// reference in a comment ("P reference: 100000Pa - T reference: 298 K").
#ifndef BRENVIK_CALC_GAS_STAND_TURBINE_H
#define BRENVIK_CALC_GAS_STAND_TURBINE_H

#include "map_files/map_load.h"

#include <string>

// The speed lines of one vane position (a table with several needs `vane`).
TurbineMapLoad parseGasStandTurbine(const std::string& text, const std::string& name,
                                    const TurbineFileDefaults& defaults);

// Every vane position's speed lines, the map at the first: the table as read, before a
// position is chosen.
TurbineMapLoad parseEveryVanePosition(const std::string& text, const std::string& name,
                                      const TurbineFileDefaults& defaults);

// The table read at the position the defaults ask (the nearest of the table's to one
// between them), or at its only one; a fault where it holds several and none is asked.
// Every position stays in `vanes`. A load without vanes is returned as it is.
TurbineMapLoad atVanePosition(TurbineMapLoad every, const TurbineFileDefaults& defaults);

#endif

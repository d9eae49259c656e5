#pragma once

#include <QString>

// The text of a numeric cell: the shortest decimal that reads back as the same double,
// whole numbers without exponent or fraction ("1", "13800138000").
QString WorkbookNumberText(double value);

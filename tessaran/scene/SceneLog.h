/*
 * Declares the scene's logging category for sources that log through it.
 */
#ifndef SCENELOG_H
#define SCENELOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScene)

#endif

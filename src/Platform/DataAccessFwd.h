#pragma once

// The data layer's names without its definitions, for headers that only pass
// connections, record sets and values along.

#include <QVariant>
#include <QVector>

#include <memory>

namespace Platform {

class Connection;
class Recordset;
class Field;
class Columns;
using ConnectionPtr = std::shared_ptr<Connection>;
using RecordsetPtr = std::shared_ptr<Recordset>;

// A bound value or a field value. A default-constructed QVariant is Null.
using Value = QVariant;
using Params = QVector<QVariant>;

}  // namespace Platform

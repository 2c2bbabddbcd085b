// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl: saving the stored copies with the host form and loading them.
#include "SimbridgeControl.h"

#include "LinkConversions.h"

#include <limits>
#include <type_traits>

namespace {

// Moves the control's stored copies to and from the host form's property bag. A single table pairs
// a saved name with two small functions, one turning a member of StoredCopies into a QVariant and
// one converting it back through fromBag. Saving, loading and listing the names all walk that
// table in the same order, so they cannot drift apart. Loading assigns m_stored directly, without
// going through the property setters.
template <typename T> T fromBag(const QVariant &value)
{
    if constexpr (std::is_same_v<T, QVariant>) {
        return value;
    } else if constexpr (std::is_same_v<T, QString>) {
        return value.toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        // Has to come before the whole-number branch: there a saved -1 would lie outside bool's
        // range of 0 to 1 and load as false, while toBool gives true for it.
        return value.toBool();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.toDouble());
    } else {
        // A whole number that does not fit the property's type loads as the default.
        bool isNumber = false;
        const double number = linkconv::roundHalfEven(value.toDouble(&isNumber));
        // The range is tested while the number is still a double, because casting an out-of-range
        // double to an integer type is undefined. For a qint16 member, 40000 is above 32767 and
        // loads as 0.
        if (!isNumber || number < std::numeric_limits<T>::min() ||
            number > std::numeric_limits<T>::max())
            return T{};
        return static_cast<T>(number);
    }
}

struct PersistedField
{
    const char *name;
    QVariant (*save)(const StoredCopies &stored);
    void (*load)(StoredCopies &stored, const QVariant &value);
};

// The member pointer is a template argument, not a captured value, so the lambdas capture nothing
// and can convert to the plain function pointers in PersistedField.
template <auto Member> constexpr PersistedField field(const char *name)
{
    return {name, [](const StoredCopies &stored) { return QVariant::fromValue(stored.*Member); },
            [](StoredCopies &stored, const QVariant &value) {
                using T = std::remove_reference_t<decltype(stored.*Member)>;
                // The type of stored.*Member is a reference, which is why T had to be stripped
                // before it could select a branch of fromBag.
                stored.*Member = fromBag<T>(value);
            }};
}

// The order in which the host form holds them.
const std::array<PersistedField, 42> &persistedFields()
{
    using S = StoredCopies;
    // The 42 entries match the 42 members of StoredCopies. A new property needs an entry here and
    // a larger size in both declarations; a size above the number of entries would leave null
    // function pointers for the loops to call.
    static const std::array<PersistedField, 42> fields = {
        field<&S::pause>("FS98Pause"),
        field<&S::clock>("FS98Clock"),
        field<&S::instuLightson>("FS98InstuLightson"),
        field<&S::strobeon>("FS98Strobeon"),
        field<&S::leftBrake>("FS98LeftBrake"),
        field<&S::rightBrake>("FS98RightBrake"),
        field<&S::parkingBrake>("FS98ParkingBrake"),
        field<&S::aileronPosition>("FS98AileronPosition"),
        field<&S::elevatorPosition>("FS98ElevatorPosition"),
        field<&S::rudderPosition>("FS98RudderPosition"),
        field<&S::flapsPosition>("FS98FlapsPosition"),
        field<&S::gearPosition>("FS98GearPosition"),
        field<&S::planeAltitude>("FS98PlaneAltitude"),
        field<&S::planeBank>("FS98PlaneBank"),
        field<&S::planeHeading>("FS98PlaneHeading"),
        field<&S::planePitch>("FS98PlanePitch"),
        field<&S::planeTrim>("FS98PlaneTrim"),
        field<&S::groundAltitude>("FS98GroundAltitude"),
        field<&S::onTheGround>("FS98OnTheGround"),
        field<&S::planeIAS>("FS98PlaneIAS"),
        field<&S::apHeading>("FS98APHeading"),
        field<&S::apHeadingHold>("FS98APHeadingHold"),
        field<&S::apAltitude>("FS98APAltitude"),
        field<&S::apAltitudeHold>("FS98APAltitudeHold"),
        field<&S::apMaster>("FS98APMaster"),
        field<&S::throttle>("FS98Throttle"),
        field<&S::slew>("FS98Slew"),
        field<&S::planeLongitude>("FS98PlaneLongitude"),
        field<&S::planeLatitude>("FS98PlaneLatitude"),
        field<&S::crashed>("FS98Crashed"),
        field<&S::apVerticalSpeed>("FS98APVerticalSpeed"),
        field<&S::talking>("FS98Talking"),
        field<&S::planeMaxSpeed>("FS98PlaneMaxSpeed"),
        field<&S::newPlane>("FS98NewPlane"),
        field<&S::ctLongitude>("FS98CTLongitude"),
        field<&S::ctLatitude>("FS98CTLatitude"),
        field<&S::ctAltitude>("FS98CTAltitude"),
        field<&S::planeSpeed>("FS98PlaneSpeed"),
        field<&S::landme>("FS98Landme"),
        field<&S::ignoreCrashes>("FS98IgnoreCrashes"),
        field<&S::planevertspeed>("FS98Planevertspeed"),
        field<&S::magDec>("FS98MagDec"),
    };
    return fields;
}

// Passed for both writing and reading, so the two sides agree on the default. Loaded as a QString
// it becomes "0", the same text the clock member starts with.
const QVariant DefaultValue(0);

} // namespace

void SimbridgeControl::writeProperties(PropertyBag &bag) const
{
    for (const PersistedField &persisted : persistedFields())
        bag.writeProperty(QString::fromLatin1(persisted.name), persisted.save(m_stored),
                          DefaultValue);
}

void SimbridgeControl::readProperties(const PropertyBag &bag)
{
    for (const PersistedField &persisted : persistedFields())
        persisted.load(m_stored,
                       bag.readProperty(QString::fromLatin1(persisted.name), DefaultValue));
}

QStringList SimbridgeControl::persistedNames()
{
    QStringList names;
    for (const PersistedField &persisted : persistedFields())
        names.append(QString::fromLatin1(persisted.name));
    return names;
}

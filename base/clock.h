// The clock of the timed calls: seconds since local midnight, with a fraction.
#ifndef CORVELANTH_COMPONENT_CLOCK_H_
#define CORVELANTH_COMPONENT_CLOCK_H_

namespace corvelanth::internal {

using ClockSource = double (*)();

// Seconds since local midnight, to the microsecond or better.
double SystemClockReading() noexcept;

// The reading every timed call stamps: the installed source, by default the
// system clock.
double ClockReading() noexcept;

// Installs another clock (tests use it to cross midnight); returns the one
// installed before. A null source restores the system clock.
ClockSource SetClockSource(ClockSource source) noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_CLOCK_H_

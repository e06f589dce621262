#pragma once

/// A local date and time, as the system clock gives it.
struct LocalTime {
    int year;
    int month; // 1..12
    int day; // 1..31
    int hour; // 0..23
    int minute; // 0..59
    int second; // 0..59 (60 on a leap second)
};

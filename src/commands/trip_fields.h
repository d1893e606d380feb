#pragma once

#include <array>
#include <string>

#include "commands/enquiry_window.h"
#include "trip/trip_record.h"

namespace busdesk {

// Which field of the window holds which text of a trip: the one place that binds them.
struct TripField {
    Field field;
    std::string TripTexts::*text;
};

inline constexpr std::array<TripField, 5> kTripFields{{
    {.field = Field::Edit1, .text = &TripTexts::BusNumber},
    {.field = Field::Edit2, .text = &TripTexts::BusType},
    {.field = Field::Edit3, .text = &TripTexts::Destination},
    {.field = Field::Edit4, .text = &TripTexts::DepartureTime},
    {.field = Field::Edit5, .text = &TripTexts::ArrivalTime},
}};

// The five texts of the trip the window's fields hold.
inline TripTexts tripTextsOf(const EnquiryWindow& window) {
    TripTexts texts;
    for (const TripField& f : kTripFields) {
        texts.*f.text = window.fieldText(f.field);
    }
    return texts;
}

// Puts a trip's texts into the window's fields.
inline void showTripTexts(EnquiryWindow& window, const TripTexts& texts) {
    for (const TripField& f : kTripFields) {
        window.setFieldText(f.field, texts.*f.text);
    }
}

}  // namespace busdesk

#!/usr/bin/env python3
"""Writes expected/trips.dat and expected/results.txt for the road in road.h, from the file
formats alone and none of the program's code: 780-byte records of five length-prefixed
Windows-1251 fields (type, destination, number: 255 characters; departure, arrival: 5), the
bytes after each text zero; route lines ended by CR LF."""

from pathlib import Path

TRIPS = [
    ("12", "городской", "Москва", "7:05", "9:40"),
    ("7а", "экспресс", "Тверь", "08:00", "11:00"),
    ("305", "междугородный", "Москва", "10:15", "12:30"),
]
ROUTE_LINES = ["12 городской Москва 7:05 9:40", "305 междугородный Москва 10:15 12:30"]


def field(text, capacity):
    data = text.encode("cp1251")[:capacity]
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def record(number, bus_type, destination, departure, arrival):
    image = (field(bus_type, 255) + field(destination, 255) + field(number, 255)
             + field(departure, 5) + field(arrival, 5))
    assert len(image) == 780
    return image


here = Path(__file__).parent / "expected"
here.mkdir(exist_ok=True)
(here / "trips.dat").write_bytes(b"".join(record(*trip) for trip in TRIPS))
(here / "results.txt").write_bytes(b"".join(line.encode("cp1251") + b"\r\n"
                                            for line in ROUTE_LINES))

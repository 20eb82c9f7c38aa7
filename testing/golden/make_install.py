#!/usr/bin/env python3
"""Writes the golden installation under testing/golden/install.

Deterministic: the stations are written from the tables below with the
station file layout (field widths and decimals typed in here by hand, not
taken from the suite), so the files are an independent check of the writer.
Run it again only to change the installation on purpose; the expected
outputs must then be regenerated and reviewed.
"""
import copy
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "install")
SIRV = os.path.join(ROOT, "vnd", "sirv24")
VARIANTS = os.path.join(HERE, "variants")

MAGIC = "VAND_SIRV1"
HEADER = ("  tmaxe   ftmaxe    tmax   tmed   tmin  tmine   ftmine    osc    hbs"
          "     tbh    hrm    tmvap    ev      ppt    pptmax   fe  max_mes_24"
          " fecha  max_1h     fecha       min   fe    pres    visd   ndlla ndina"
          "   ndd    ndmn   ndn   ndroc  ndgra  ndhel  ndtel  ndnie  ndnev  tmini"
          "   ftmini    Rg    Eto   Pe")
assert len(HEADER) == 300

# The 45 fields of a month line: key, width, decimals (None: integer), code.
FIELDS = [
    ("tmaxe", 7, 1, 99), ("ftmaxe_d", 4, None, 99), ("ftmaxe_y", 6, None, 999),
    ("tmax", 7, 1, 99), ("tmed", 7, 1, 99), ("tmin", 7, 1, 99),
    ("tmine", 7, 1, 99), ("ftmine_d", 4, None, 99), ("ftmine_y", 6, None, 999),
    ("osc", 7, 1, 99), ("hbs", 8, 1, 9999), ("tbh", 7, 1, 99),
    ("hrm", 7, 1, 999), ("tmvap", 7, 1, 99), ("ev", 8, 1, 9999),
    ("ppt", 8, 1, 9999), ("pptmax", 8, 1, 9999), ("fe_max", 6, None, 999),
    ("max24", 7, 1, 999), ("f24_d", 6, None, 99), ("f24_y", 6, None, 999),
    ("max1h", 7, 1, 999), ("f1h_d", 6, None, 99), ("f1h_y", 6, None, 999),
    ("min", 8, 1, 99), ("fe_min", 6, None, 999), ("pres", 8, 1, 9999),
    ("visd", 7, 1, 99),
    ("ndlla", 7, 2, 99), ("ndina", 7, 2, 99), ("ndd", 7, 2, 99),
    ("ndmn", 7, 2, 99), ("ndn", 7, 2, 99), ("ndroc", 7, 2, 99),
    ("ndgra", 7, 2, 99), ("ndhel", 7, 2, 99), ("ndtel", 7, 2, 99),
    ("ndnie", 7, 2, 99), ("ndnev", 7, 2, 99),
    ("tmini", 7, 2, 99), ("ftmini_d", 4, None, 99), ("ftmini_y", 6, None, 999),
    ("Rg", 8, 1, 9999), ("Eto", 8, 1, 9999), ("Pe", 8, 1, 9999),
]
assert len(FIELDS) == 45
EXTREME_WIDTHS = [14, 38, 69, 16, 19, 17, 105]
YEARS_WIDTHS = [6, 17, 7, 7, 7, 17, 8, 7, 7, 7, 8, 8, 8, 13, 19, 21, 12, 8] + [7] * 12
assert len(YEARS_WIDTHS) == 30


def num(value, width, decimals=None):
    if decimals is None:
        return str(int(value)).rjust(width)
    return ("%.*f" % (decimals, value)).rjust(width)


def month_line(values):
    return "".join(num(values[k], w, d) for k, w, d, _ in FIELDS)


def station_text(st):
    lines = [MAGIC, st["name"], st["key"], st["org"]]
    lines.append("".join(num(v, 6) for v in st["coords"]))
    lines.append(HEADER)
    for m in range(13):
        lines.append(month_line(st["months"][m]))
    lines.append("".join(num(v, w) for v, w in zip(st["extreme_months"], EXTREME_WIDTHS)))
    lines.append("".join(num(v, w) for v, w in zip(st["years"], YEARS_WIDTHS)))
    return "".join(l + "\r\n" for l in lines)


def r1(x):
    return round(x, 1)


def climate(tmax, tmin, ppt, base_year, hbs=None, hrm=None, rain_days=None,
            ev=None, pres=None, frost=None):
    """Twelve month dicts and the annual one from a few monthly series."""
    months = []
    for m in range(12):
        tx, tn, p = tmax[m], tmin[m], ppt[m]
        v = {}
        v["tmaxe"] = r1(tx + 4.3)
        v["ftmaxe_d"] = 1 + (m * 7 + base_year) % 28
        v["ftmaxe_y"] = base_year + (m * 3) % 40
        v["tmax"] = tx
        v["tmed"] = r1((tx + tn) / 2)
        v["tmin"] = tn
        v["tmine"] = r1(tn - 6.2)
        v["ftmine_d"] = 1 + (m * 5 + base_year) % 28
        v["ftmine_y"] = base_year + (m * 7) % 40
        v["osc"] = r1(tx - tn)
        v["hbs"] = hbs[m] if hbs else 9999.0
        v["tbh"] = r1(tn + 3.1) if hrm else 99.0
        v["hrm"] = hrm[m] if hrm else 999.0
        v["tmvap"] = r1(8.0 + tn / 2) if hrm else 99.0
        v["ev"] = ev[m] if ev else 9999.0
        v["ppt"] = p
        v["pptmax"] = r1(p * 2.6 + 3.0)
        v["fe_max"] = base_year + (m * 11) % 40
        v["max24"] = r1(p * 0.4 + 1.5)
        v["f24_d"] = 1 + (m * 3 + base_year) % 28
        v["f24_y"] = base_year + (m * 13) % 40
        v["max1h"] = r1(p * 0.15 + 0.5)
        v["f1h_d"] = 1 + (m * 9 + base_year) % 28
        v["f1h_y"] = base_year + (m * 17) % 40
        v["min"] = r1(p * 0.1)
        v["fe_min"] = base_year + (m * 19) % 40
        v["pres"] = pres if pres else 9999.0
        v["visd"] = 99.0
        days = rain_days[m] if rain_days else round(p / 12.0, 2)
        v["ndlla"] = days
        v["ndina"] = round(1.0 + (m % 4) * 0.37, 2)
        v["ndd"] = round(max(0.0, 17.0 - days), 2)
        v["ndmn"] = 8.25
        v["ndn"] = round(min(30.0, 4.0 + days / 2), 2)
        v["ndroc"] = 0.5
        v["ndgra"] = 0.03 if p > 50 else 0.0
        v["ndhel"] = frost[m] if frost else 0.0
        v["ndtel"] = round(days / 3, 2)
        v["ndnie"] = 99.0
        v["ndnev"] = 0.0
        v["tmini"] = round(tn - 7.35, 2)
        v["ftmini_d"] = 1 + (m * 2 + base_year) % 28
        v["ftmini_y"] = base_year + (m * 23) % 40
        v["Rg"] = r1(380.0 + 12.5 * tx - 3.0 * m)
        v["Eto"] = r1(3.9 * (tx + tn) + 11.0)
        v["Pe"] = r1(p * 0.62)
        months.append(v)
    year = dict(months[0])
    hottest = max(range(12), key=lambda i: months[i]["tmaxe"])
    coldest = min(range(12), key=lambda i: months[i]["tmine"])
    for key in ("tmax", "tmed", "tmin", "osc", "tbh", "hrm", "tmvap", "Rg"):
        vals = [mm[key] for mm in months]
        year[key] = vals[0] if any(x in (99.0, 999.0) for x in vals) else r1(sum(vals) / 12)
    for key in ("hbs", "ev", "ppt", "Eto", "Pe"):
        vals = [mm[key] for mm in months]
        year[key] = 9999.0 if 9999.0 in vals else r1(sum(vals))
    for key in ("ndlla", "ndina", "ndd", "ndmn", "ndn", "ndroc", "ndgra", "ndhel", "ndtel", "ndnev"):
        year[key] = round(sum(mm[key] for mm in months), 2)
    year["tmaxe"], year["ftmaxe_d"], year["ftmaxe_y"] = (
        months[hottest]["tmaxe"], months[hottest]["ftmaxe_d"], months[hottest]["ftmaxe_y"])
    year["tmine"], year["ftmine_d"], year["ftmine_y"] = (
        months[coldest]["tmine"], months[coldest]["ftmine_d"], months[coldest]["ftmine_y"])
    year["tmini"], year["ftmini_d"], year["ftmini_y"] = (
        months[coldest]["tmini"], months[coldest]["ftmini_d"], months[coldest]["ftmini_y"])
    wettest = max(range(12), key=lambda i: months[i]["pptmax"])
    year["pptmax"], year["fe_max"] = months[wettest]["pptmax"], months[wettest]["fe_max"]
    year["max24"], year["f24_d"], year["f24_y"] = (
        months[wettest]["max24"], months[wettest]["f24_d"], months[wettest]["f24_y"])
    year["max1h"], year["f1h_d"], year["f1h_y"] = (
        months[wettest]["max1h"], months[wettest]["f1h_d"], months[wettest]["f1h_y"])
    driest = min(range(12), key=lambda i: months[i]["min"])
    year["min"], year["fe_min"] = months[driest]["min"], months[driest]["fe_min"]
    extreme_months = [hottest + 1, coldest + 1, wettest + 1, wettest + 1,
                      wettest + 1, driest + 1, coldest + 1]
    return months + [year], extreme_months


def station(name, key, org, coords, clim, years):
    months, extreme_months = clim
    return {"name": name, "key": key, "org": org, "coords": coords,
            "months": months, "extreme_months": extreme_months, "years": years}


def set_missing(st, months, keys):
    """Writes each field's missing code into the given months (1..13)."""
    codes = {k: c for k, _, _, c in FIELDS}
    for m in months:
        for k in keys:
            st["months"][m - 1][k] = float(codes[k])


ALL_KEYS = [k for k, _, _, _ in FIELDS]
YEARS_FULL = [30, 30, 30, 30, 30, 28, 25, 20, 20, 20, 25, 30, 30, 29, 12, 30,
              15, 10, 30, 30, 30, 30, 30, 30, 30, 30, 30, 5, 0, 22]

STATIONS = {}

# Aguascalientes: a temperate semi-arid station with sunshine and humidity.
s = station("SAN JOSE, EL ALTO", "01001", "ORG. CNA",
            [21, 53, 102, 18, 1875, 1961, 2010],
            climate([22.4, 24.3, 27.0, 29.5, 31.2, 30.1, 27.6, 27.2, 26.1, 25.4, 24.6, 22.7],
                    [5.1, 6.0, 7.9, 10.2, 12.6, 14.4, 14.0, 13.7, 13.1, 10.6, 7.4, 5.6],
                    [11.4, 5.2, 3.8, 6.6, 18.9, 91.3, 117.2, 110.6, 83.0, 34.5, 8.9, 7.2],
                    1961,
                    hbs=[241.3, 238.0, 279.6, 282.1, 294.4, 238.7, 221.5, 226.0, 203.9, 235.8, 236.1, 229.4],
                    hrm=[52.0, 46.5, 40.1, 38.0, 40.4, 56.2, 66.0, 67.3, 69.1, 61.0, 55.3, 54.8],
                    ev=[131.2, 155.0, 218.4, 246.7, 263.0, 213.5, 168.2, 160.9, 139.4, 135.8, 121.7, 111.5],
                    pres=812.4, frost=[6.4, 3.3, 0.8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.9, 5.8]),
            YEARS_FULL)
s["months"][12]["tmini"] = -2.5     # annual tmini written -2.5, whatever tmine holds
s["months"][3]["tmaxe"] = 99.5      # 99.5 is a value, not the code
s["months"][0]["ndlla"] = 4.37      # 4.37 days: one decimal in rows, two in columns
s["months"][4]["ftmaxe_d"] = 5
s["months"][4]["ftmine_d"] = 0
STATIONS["AGUASCAL/SJALTO.CLI"] = s

# Missing codes in every width, the byte 0xA5 in the name, latitude minutes
# missing, an organisation written "Org." with a comma, a missing month.
s = station("PE\xa5A BLANCA", "01002", "Org. Sedagro, Ags",
            [22, 999, 102, 5, 2010, 1970, 2005],
            climate([23.5, 25.0, 27.9, 30.2, 31.5, 29.3, 26.8, 26.5, 25.8, 25.1, 24.9, 23.4],
                    [4.0, 5.2, 7.1, 9.4, 11.9, 13.6, 13.2, 13.0, 12.2, 9.5, 6.3, 4.5],
                    [14.3, 6.1, 2.9, 5.0, 21.7, 98.4, 125.0, 117.3, 90.1, 38.8, 10.2, 9.7],
                    1970, frost=[8.1, 4.2, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.1, 2.5, 7.0]),
            [0, 35, 35, 35, 35, 35, 0, 0, 0, 0, 0, 35, 35, 35, 35, 35, 0, 0, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35])
set_missing(s, [8], ALL_KEYS)  # August missing whole
set_missing(s, [13], ["tmvap", "hrm"])
s["months"][12]["tmvap"] = 99.0   # annual tmvap 99.0 is a value for yeardata
set_missing(s, [3], ["ppt"])
s["extreme_months"][5] = 99
STATIONS["AGUASCAL/PENABLA.CLI"] = s

# A hot arid lowland station, extremes that need the whole width.
s = station("DESIERTO, EL, NORTE", "01003", "SMN",
            [21, 5, 102, 40, 1520, 1981, 2010],
            climate([25.0, 27.6, 31.0, 35.2, 39.4, 42.6, 41.0, 39.8, 37.1, 33.0, 28.9, 25.4],
                    [6.1, 8.0, 11.2, 15.0, 19.8, 24.1, 24.8, 24.1, 21.6, 15.9, 10.0, 6.5],
                    [3.1, 1.2, 0.0, 0.4, 1.9, 6.5, 24.8, 31.2, 14.7, 5.0, 2.6, 4.1],
                    1981,
                    hbs=[250.1, 251.6, 300.3, 320.5, 350.0, 340.2, 310.8, 300.1, 270.4, 265.3, 245.9, 235.0],
                    hrm=[38.0, 33.1, 25.6, 20.4, 19.8, 24.5, 38.2, 42.0, 40.6, 36.1, 37.7, 40.2],
                    ev=[150.3, 190.0, 290.1, 350.6, 420.2, 450.9, 390.4, 350.0, 290.6, 230.3, 170.8, 140.1],
                    pres=966.0),
            YEARS_FULL)
s["months"][12]["tmaxe"] = 51.8
s["months"][5]["tmaxe"] = 51.8
s["months"][8]["pptmax"] = 12345.6   # wider than its width: written whole
s["months"][12]["tmin"] = 99.0      # annual tmin missing: estimated from tmed
STATIONS["AGUASCAL/DESIERT.CLI"] = s

# Mexico: a cold highland station with many frost days and no estimated
# columns yet (Rg, Eto and Pe all missing).
s = station("NEVADO ALTO", "15001", "ORG. SMN, TOLUCA",
            [19, 7, 99, 45, 4139, 1951, 1999],
            climate([7.1, 8.0, 9.6, 10.4, 10.8, 9.5, 8.4, 8.6, 8.3, 8.1, 7.9, 7.2],
                    [-4.6, -4.1, -2.9, -1.5, -0.2, 0.9, 1.0, 0.8, 0.7, -1.0, -3.0, -4.2],
                    [16.4, 13.0, 17.9, 48.1, 96.6, 201.5, 235.0, 218.7, 184.0, 88.3, 20.1, 12.9],
                    1951,
                    hbs=[230.0, 220.4, 235.1, 210.6, 180.2, 130.5, 120.1, 125.3, 120.0, 170.6, 210.3, 225.9],
                    hrm=[62.0, 60.0, 58.5, 64.1, 72.0, 85.4, 88.0, 88.6, 87.2, 80.1, 70.0, 65.5],
                    frost=[28.1, 25.3, 24.0, 18.2, 9.6, 3.4, 2.5, 2.9, 3.8, 12.4, 24.9, 28.7]),
            YEARS_FULL)
set_missing(s, range(1, 14), ["Rg", "Eto", "Pe"])
for m in (0, 1, 11):
    s["months"][m]["ndnie"] = 2.15
STATIONS["MEXICO/NEVADO.CLI"] = s

# A humid warm valley: long rainy season, a year-round growing period.
s = station("LA HUERTA (TEMIXCO)", "15002", "ORG. CFE",
            [18, 52, 99, 14, 1380, 1961, 2008],
            climate([27.9, 29.6, 31.9, 33.4, 33.0, 30.1, 28.2, 28.4, 27.8, 28.1, 28.4, 27.7],
                    [11.0, 12.1, 13.9, 16.2, 17.8, 18.0, 17.1, 17.0, 17.1, 15.3, 13.1, 11.5],
                    [35.2, 42.8, 48.0, 67.9, 140.5, 285.1, 310.9, 325.4, 300.2, 150.6, 60.3, 40.0],
                    1961,
                    hbs=[250.2, 240.6, 260.0, 240.4, 230.1, 180.7, 190.2, 190.0, 170.5, 210.3, 240.0, 245.3],
                    hrm=[55.0, 50.4, 45.3, 44.8, 52.9, 70.1, 75.0, 76.3, 77.9, 70.5, 63.2, 59.0],
                    ev=[150.2, 170.0, 220.5, 230.4, 220.1, 170.2, 150.0, 150.6, 130.3, 140.9, 140.0, 140.8]),
            YEARS_FULL)
STATIONS["MEXICO/HUERTA.CLI"] = s

# Observatories: a full observatory record and a second one whose key
# line carries the word after the number.
s = station("OBSERVATORIO CENTRAL, D.F.", "OBS 76679", "ORG. SMN",
            [19, 24, 99, 12, 2308, 1941, 2010],
            climate([21.2, 23.0, 25.4, 26.6, 26.5, 24.7, 23.2, 23.4, 22.6, 22.1, 21.7, 21.0],
                    [5.7, 6.9, 9.0, 10.8, 12.3, 13.1, 12.4, 12.5, 12.3, 10.7, 8.0, 6.4],
                    [8.3, 5.4, 10.8, 25.2, 55.1, 134.4, 168.5, 160.3, 130.9, 61.7, 10.7, 6.9],
                    1941,
                    hbs=[221.3, 220.6, 239.5, 215.3, 210.6, 160.1, 161.3, 170.2, 150.3, 190.5, 210.0, 208.4],
                    hrm=[51.0, 45.5, 42.1, 45.0, 51.3, 63.8, 68.9, 69.5, 71.0, 66.2, 59.8, 55.2],
                    ev=[110.3, 130.0, 170.6, 180.5, 180.2, 150.3, 130.4, 130.2, 110.0, 110.6, 100.1, 95.3],
                    pres=779.6, frost=[3.2, 1.5, 0.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.6, 2.4]),
            YEARS_FULL)
for m in range(13):
    s["months"][m]["visd"] = 10.5
    s["months"][m]["ndnie"] = 0.41
STATIONS["OBSERVAT/TACUBAYA.CLI"] = s

s = station("OBS. DE MONTA\xa5A", "76680 OBS", "SMN",
            [25, 52, 100, 58, 515, 1971, 2000],
            climate([20.3, 22.9, 26.6, 30.4, 32.8, 34.1, 34.0, 33.6, 31.2, 28.0, 24.1, 20.8],
                    [7.8, 9.7, 12.6, 16.1, 19.4, 21.6, 22.0, 22.0, 20.6, 16.9, 12.1, 8.7],
                    [16.0, 18.3, 14.7, 28.9, 45.0, 70.3, 58.8, 90.1, 150.4, 75.6, 18.9, 18.1],
                    1971,
                    hbs=[160.5, 170.3, 200.2, 200.0, 220.5, 240.1, 270.0, 260.4, 200.3, 190.6, 170.8, 150.2],
                    hrm=[67.0, 63.1, 57.5, 58.6, 62.3, 63.0, 60.3, 62.8, 68.5, 69.1, 68.0, 68.4],
                    pres=951.2),
            YEARS_FULL)
set_missing(s, [1, 2, 12], ["hbs"])
# The annual line missing whole, with its extreme months and record years.
set_missing(s, [13], ALL_KEYS)
s["extreme_months"] = [99] * 7
s["years"] = [999] * 30
STATIONS["OBSERVAT/MONTANA.CLI"] = s

LISTS = {
    "Aguascal.li2": ("Estaciones climatologicas de AGUASCALIENTES",
                     ["c:\\vnd\\sirv24\\AGUASCAL\\SJALTO.CLI,SAN JOSE, EL ALTO",
                      "c:\\vnd\\sirv24\\aguascal\\penabla.cli,PE\xa5A BLANCA",
                      "c:\\vnd\\sirv24\\AGUASCAL\\FALTA.CLI,NO HAY ARCHIVO",
                      "c:\\vnd\\sirv24\\AGUASCAL\\DESIERT.CLI,DESIERTO"]),
    "MEXICO.li2": ("Estaciones climatologicas de MEXICO",
                   ["c:\\vnd\\sirv24\\MEXICO\\NEVADO.CLI,NEVADO ALTO",
                    "c:\\vnd\\sirv24\\MEXICO\\HUERTA.CLI sin coma",
                    "c:\\vnd\\sirv24\\MEXICO\\HUERTA.CLI,LA HUERTA"]),
    "OBSERVAT.li2": ("Observatorios",
                     ["c:\\vnd\\sirv24\\OBSERVAT\\TACUBAYA.CLI,TACUBAYA",
                      "c:\\vnd\\sirv24\\OBSERVAT\\MONTANA.CLI,MONTANA"]),
}

# All flags and items on; the markers of lines 2 and 3 differ so that each
# tool's marker source shows; the month window runs across the year end;
# states 1, 15 and 33 selected, and state 5, whose list is not installed.
STATE_FLAGS = [1 if k in (1, 5, 15, 33) else 0 for k in range(1, 34)]
CONF01 = ["CONF01_SIRV2", "*", "-", "  11   2",
          "".join("%3d" % 1 for _ in range(49)),
          "".join("%3d" % 1 for _ in range(23)),
          "".join("%3d" % 1 for _ in range(14)),
          "".join("%3d" % 1 for _ in range(12)),
          "".join("%3d" % 1 for _ in range(8)),
          " 1",
          "".join("%3d" % f for f in STATE_FLAGS),
          "65"]

# Estimation settings: Blaney-Criddle Pe, Norero Rg, Hargreaves ETo.
CONF05A = ["0", "5", "2", "0", "0.83", "0.22", "0.54"]

# A crop sown on day 300 with a 150-day cycle: its season crosses the year end.
CROP = ["VAND_SIRV1_CUL", "TRIGO INVIERNO",
        "   300   150    1.20    45     2     0    0.40",
        "   24.0    8.0   28.0    2.0     5.0  1500.0   700.0   450.0"]
for kc, p, iaf in zip([0.30, 0.40, 0.55, 0.75, 0.95, 1.10, 1.15, 1.10, 0.90, 0.60, 0.35],
                      [0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.60, 0.60, 0.65, 0.70, 0.75],
                      [0.20, 0.50, 1.00, 1.60, 2.20, 2.70, 3.00, 3.00, 2.60, 2.00, 1.20]):
    CROP.append("%8.2f%8.2f%8.2f" % (kc, p, iaf))
for tx, tn, gdd in zip([20, 22, 24, 26, 28, 30, 31, 32, 33, 34],
                       [-4, -2, 0, 2, 4, 6, 7, 8, 8, 9],
                       [110, 250, 400, 560, 720, 880, 1040, 1200, 1350, 1500]):
    CROP.append("%8.2f%8.2f%8.2f" % (tx, tn, gdd))
CROP.append("     0    -1    -1")
assert len(CROP) == 26

SOIL = ["VAND_SIRV1_SUE", "189.0", "   45.00", " 1.5", "   7", " 1.4", "30.0", "16.5", " 1"]
CHOICE = ["c:\\vnd\\sirv24\\trigo.cul", "c:\\vnd\\sirv24\\franarc.sue"]


# Further estimation settings, each run by derivecols over three stations:
# every Pe, Rg and ETo method, both Reddy tables, and the corrections of the
# pan factor (200 and 0.49 become 0.8) and of A and B (0 becomes 0.22).
DERIVE_VARIANTS = {
    "derivecols-b": ["2", "2", "0", "0", "200.00", "0.00", "5.00"],
    "derivecols-c": ["3", "0", "3", "1", "0.49", "0.00", "0.60"],
    "derivecols-d": ["4", "2", "1", "1", "0.83", "0.22", "0.54"],
    "derivecols-e": ["1", "4", "1", "0", "0.70", "0.25", "0.50"],
    "derivecols-f": ["5", "1", "3", "0", "100.00", "4.00", "0.01"],
    "derivecols-g": ["1", "3", "0", "1", "0.83", "0.22", "0.54"],
}
DERIVE_STATIONS = ["AGUASCAL/SJALTO.CLI", "MEXICO/NEVADO.CLI", "OBSERVAT/TACUBAYA.CLI"]


def restore_list(rels):
    lines = []
    for rel in rels:
        key = STATIONS[rel]["key"]
        lines.append(("%-5s %-11s " % (key[:5], rel.split("/")[1][:11]))[:18]
                     + rel.replace("/", "\\"))
    return lines


def write(rel, text, newline="\r\n", root=SIRV):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(text, list):
        text = "".join(line + newline for line in text)
    with open(path, "wb") as f:
        f.write(text.encode("latin-1"))


def main():
    for folder in (ROOT, VARIANTS):
        if os.path.exists(folder):
            shutil.rmtree(folder)
    os.makedirs(os.path.join(ROOT, "vnd", "vnda29"))
    # Keep the empty folder in git.
    open(os.path.join(ROOT, "vnd", "vnda29", ".keep"), "w").close()
    for rel, st in STATIONS.items():
        write(rel, station_text(st))
    for name, (second, lines) in LISTS.items():
        write(name, ["LISTA_VAND_SIRV1", second] + lines)
    write("conf01.txt", CONF01)
    write("conf05a.txt", CONF05A)
    write("conf1b.txt", CHOICE)
    write("trigo.cul", CROP)
    write("franarc.sue", SOIL)
    # Restore list: 18 characters not read, then the path below the install
    # folder; the kept copies under orig/ hold the stations as first
    # installed (one with other estimated columns, one with LF line ends).
    write("cc1.txt", restore_list(STATIONS))
    for rel, st in STATIONS.items():
        text = station_text(st)
        if rel == "AGUASCAL/SJALTO.CLI":
            text = text.replace("\r\n", "\n")
        write("orig/" + rel, text)
    # The kept copy of HUERTA holds the estimated columns as first installed.
    orig = copy.deepcopy(STATIONS["MEXICO/HUERTA.CLI"])
    for m in range(13):
        orig["months"][m]["Eto"] = r1(orig["months"][m]["Eto"] * 0.9)
        orig["months"][m]["Rg"] = 9999.0
    write("orig/MEXICO/HUERTA.CLI", station_text(orig))
    for name, settings in DERIVE_VARIANTS.items():
        root = os.path.join(VARIANTS, name, "vnd", "sirv24")
        write("conf05a.txt", settings, root=root)
        write("cc1.txt", restore_list(DERIVE_STATIONS), root=root)


if __name__ == "__main__":
    main()

/*
 * Turns a numeric subclimate code into two Spanish strings, a short name and a crop
 * recommendation, by scanning two constant tables of code-and-text rows. Both lookups walk their
 * table from the top and return a copy of the first row whose interval holds the code, so row
 * order is part of the behaviour. A code that falls in no interval gives an empty string, which is
 * also the answer for the code 0 of a station without a subclimate. The lookups share the row type
 * but no mutable state, so they can be called in either order.
 */
#include <string_view>

#include "cropclim/zoneclass/papadakis.h"

// Subclimate names and crop recommendation texts. The crop texts are
// ISO-8859-1 bytes, kept exactly as published (double and trailing blanks,
// misspellings included).
namespace sirvela::cropclim::zoneclass {

namespace {

// One row of either table: the code where its interval nominally starts, and the text to return.
// The interval's end is not stored; each lookup derives both limits from the code with its own
// tolerances. The type is a plain aggregate of a double and a view, so whole tables can be
// constexpr, with no construction at program start. The brace initialisers depend on the member
// order, code first and text second.
struct Band {
  // Nominal lower end, written as group.subclass: 4.3 is subclass 3 of group 4. Decimals such as
  // 1.1 have no exact double, which is why both lookups compare with a small slack and not for
  // equality.
  double code;
  // Views a string literal, which lives as long as the program, so the view cannot dangle. Its
  // length is counted in bytes, and an accented letter in the crop texts takes one byte. When
  // editing those, end the literal right after a hex escape: the escape swallows every hex digit
  // that follows, so "ca\xF1" and "a de" must stay two adjacent literals, or the "a" would be read
  // as part of the escape. The compiler joins the pieces without adding blanks, so a blank between
  // words has to be inside one of them.
  std::string_view text;
};

// Looked up in table order; code k.d covers k.d - 0.0000001 to
// k.d + 0.0999999.
constexpr Band kSubclimateNames[] = {
    {1.1, "ECUATORIAL HUMEDO"},
    {1.2, "TROPICAL HUMEDO"},
    {1.3, "SABANA MARITIMA"},
    {1.4, "SABANA CONTINENTAL"},
    {1.5, "TROPICAL SEMIARIDO"},
    {1.6, "TROPICAL FRESCO"},
    {1.7, "TIERRA TEMPLADA HUMEDA"},
    {1.8, "TIERRA TEMPLADA SECA"},
    {1.9, "TROPICAL CON INVIERNO FRESCO"},
    {2.1, "TIERRA FRIA SEMITROPICAL"},
    {2.2, "TIERRA FRIA BAJA"},
    {2.3, "TIERRA FRIA MEDIA"},
    {2.4, "TIERRA FRIA ALTA"},
    {2.5, "ANDINO BAJO"},
    {2.6, "ANDINO ALTO"},
    {2.7, "SUBANDINO"},
    {2.8, "TUNDRA ANDINA"},
    {2.9, "DESIERTO SUBGLACIAL ANDINO"},
    {3.1, "DESIERTO TROPICAL TORRIDO"},
    {3.2, "DESIERTO SUBTROPICAL TORRIDO"},
    {3.3, "DESIERTO TROPICAL MARITIMO"},
    {3.4, "DESIERTO SUBTROPICAL MARITIMO"},
    {3.5, "DESIERTO DE TIERRA FRIA"},
    {3.7, "DESIERTO CONTINENTAL"},
    {3.8, "DESIERTO PAMPEANO"},  // its band starts at 3.6999999
    {3.9, "DESIERTO PATAGONICO"},
    {4.1, "SUBTROPICAL HUMEDO"},
    {4.2, "SUBTROPICAL CONTINENTAL"},
    {4.3, "SEMITROPICAL CONTINENTAL"},
    {4.4, "SEMITROPICAL HUMEDO"},
    {4.5, "SUBTROPICAL SEMIESTEPICO"},
    {4.6, "SEMITROPICAL SEMIESTEPICO"},
    {4.7, "SUBTROPICAL MARITIMO"},
    {6.1, "MEDITERRANEO SUBTROPICAL"},
    {6.2, "MEDITERRANEO MARITIMO"},
    {6.3, "MEDITERRANEO MARITIMO FRESCO"},
    {6.4, "MEDITERRANEO TROPICAL"},
    {6.5, "MEDITERRANEO TEMPLADO"},
    {6.6, "MEDITERRANEO FRIO"},
    {6.7, "MEDITERRANEO CONTINENTAL"},
    {6.8, "MEDITERRANEO SUBTROPICAL SEMIARIDO"},
    {6.9, "MEDITERRANEO CONTINENTAL SEMIARIDO"},
};

// Looked up in table order; code k.d covers k.d - 0.0000000001 to
// k.d + 0.0999999999.
constexpr Band kCropTexts[] = {
    {1.1,
     "Los cultivos principales son: arroz, ma\xED"
     "z, mandioca, batata, banana y ca\xF1"
     "a de az\xFA"
     "car. En los granos y la ca\xF1"
     "a de az\xFA"
     "car a veces no hay periodo seco para la cosecha; otros cultivos son la "
     "hevea, cocotero, palma de aceite, cacao. Este clima favorece "
     "enfermedades en cultivos."},
    {1.2,
     "Los cultivos principales son: el arroz, ma\xED"
     "z, mandioca batata, banana y ca\xF1"
     "a de az\xFA"
     "car. En los granos y la ca\xF1"
     "a de az\xFA"
     "car a veces no hay periodo seco para la cosecha; cerca de la costa las "
     "noches son m\xE1"
     "s calidas y se da el cocotero, la temperatura de invierno es buena para "
     "ca\xF1"
     "a de az\xFA"
     "car."},
    {1.3,
     "Los cultivos principales son: el ma\xED"
     "z, mandioca, man\xED"
     ",banana y ca\xF1"
     "a de az\xFA"
     "car. El arroz se cultiva con riego excepto si hay 4 meses mojados; en "
     "las costas hay cocoteros, cultivos ecuatoriales si el num. t\xE9"
     "rmico es 9. En las p\xE1"
     "rtes m\xE1"
     "s secas los cultivos de sorgo, man\xED"
     ", y algod\xF3"
     "n."},
    {1.4,
     "Los cultivos principales son: el ma\xED"
     "z, mandioca, man\xED"
     ", banana y ca\xF1"
     "a de az\xFA"
     "car. El arroz se cultiva con riego excepto si hay 4 meses mojados; en "
     "las costas hay cocoteros, cultivos ecuatoriales si el num. t\xE9"
     "rmico es 9. En las p\xE1"
     "rtes m\xE1"
     "s secas los cultivos de sorgo, man\xED"
     ", y algod\xF3"
     "n."},
    {1.5,
     "Los cultivos principales son: el sorgo, man\xED"
     " y algod\xF3"
     "n. El arroz, la ca\xF1"
     "a de az\xFA"
     "car y banana se riegan. Donde el num.  h\xED"
     "drico es < 4 los cultivos sin riego desaparecen."},
    {1.6,
     "Los Cultivos principales son: el ma\xED"
     "z, frijol y soya. Se puede cultivar banana, ca\xF1"
     "a de az\xFA"
     "car y pasturas. El invierno es bastante vernalizador para trigo y otros "
     "cultivos cri\xF3"
     "filos. La ausencia de heladas favorece la producci\xF3"
     "n de hortalizas cri\xF3"
     "filas y no cri\xF3"
     "filas todo el a\xF1"
     "o."},
    {1.7,
     "El cultivo caracter\xED"
     "stico es caf\xE9"
     ". Las noches frescas favorecen tambien el ma\xED"
     "z, frij\xF3"
     "l, soya y las pasturas que  son m\xE1"
     "s nutritivas que en tierra caliente. El algod\xF3"
     "n, arroz man\xED"
     ", ca\xF1"
     "a de azucar se cultivan tambien si el n\xFA"
     "mero t\xE9"
     "rmico lo permite."},
    {1.8,
     "Las noches frescas favorecen tambi\xE9"
     "n el ma\xED"
     "z, frij\xF3"
     "l, soya y las pasturas que son m\xE1"
     "s nutritivas que entierra caliente. Con n\xFA"
     "mero h\xED"
     "drico 9 o m\xE1"
     "s se cultiva caf\xE9"
     " sin riego. Donde el n\xFA"
     "mero h\xED"
     "drico < 4 la agricultura sin riego es muy dif\xED"
     "cil."},
    {1.9,
     " La particularidad de este clima es que el invierno fresco permitira el "
     "cultivo de variedades con bajos requerimientos de fr\xED"
     "o de plantas cri\xF3"
     "filas (trigo, cebada, colza, lino, etc.)."},
    {2.1,
     "Donde el invierno es o y O se siembra caf\xE9"
     ", con cierto riesgo de heladas; cuando el n\xFA"
     "mero h\xED"
     "drico es suficiente (9 o m\xE1"
     "s) se puede cultivar banana y ca\xF1"
     "a de az\xFA"
     "car sin riego. Las noches frescas favorecen ma\xED"
     "z, frijol, soya y pasturas."},
    {2.2,
     "Los cultivos principales son; el ma\xED"
     "z arroz, frijol, el algod\xF3"
     "n y el mani. Trigo en invierno, si es seco regar. En este clima la "
     "producci\xF3"
     "n de pasturas depende del r\xE9"
     "gimen h\xED"
     "drico."},
    {2.3,
     "Los cultivos principales son: ma\xED"
     "z, frijol y soya. Si el n\xFA"
     "mero t\xE9"
     "rmico fuera 7 se podr\xED"
     "a cultivar arroz. Durante la estaci\xF3"
     "n h\xFA"
     "meda se puede cultivar trigo. En la estaci\xF3"
     "n seca se requiere riego. En este clima la producci\xF3"
     "n de pasturas depende del r\xE9"
     "gimen h\xED"
     "drico."},
    {2.4,
     "El principal cultivo es el trigo y otros cultivos cr\xED"
     "ofilos. La papa, los tr\xE9"
     "boles y pasturas cr\xED"
     "ofilas rinden bien, dependiendo del n\xFA"
     "mero h\xED"
     "drico. "},
    {2.5,
     "Los cultivos principales son: cebada papa, quinua, ca\xF1"
     "ihua, que sufren a menudo heladas antes de la maduraci\xF3"
     "n. Los tr\xE9"
     "boles y pasturas rinden bien dependiendo del N\xFA"
     "mero h\xED"
     "drico. "},
    {2.6,
     "No prosperan cultivos, excepto un poco de papa amarga (papa seca) y "
     "ca\xF1"
     "ihua. Los tr\xE9"
     "boles y pasturas rinden bien todav\xED"
     "a dependiendo del n\xFA"
     "mero h\xED"
     "drico "},
    {2.7,
     "Condiciones bastante buenas para trigo, cebada, treboles y cultivos "
     "cr\xED"
     "ofilos, cuando el n\xFA"
     "mero h\xED"
     "drico favorece."},
    {2.8, "Pasturas ralas para alpaca."},
    {2.9, "Pasturas mucho muy ralas."},
    {3.1,
     "Con riego se cultiva algod\xF3"
     "n, arroz, ca\xF1"
     "a de az\xFA"
     "car, man\xED"
     ", banana, etc."},
    {3.2,
     "Con riego se cultiva algod\xF3"
     "n, arroz, ca\xF1"
     "a de az\xFA"
     "car, man\xED"
     ", banana, etc. Adem\xE1"
     "s ma\xED"
     "z, soya, frijol en oto\xF1"
     "o, de manera que su periodo cr\xED"
     "tico coincida con noches frescas sin heladas y otros cultivos cri\xF3"
     "filos (haba, tr\xE9"
     "bol, etc)en invierno."},
    {3.3,
     "Con riego se cultiva algod\xF3"
     "n arroz, ca\xF1"
     "a de az\xFA"
     "car, banana, etc. las variedades de algod\xF3"
     "n son menos exigentes en calor. Con inviernos P y Q se cultiva, alfalfa, "
     "trigo, papa, vid, olivo y otros cultivos cri\xF3"
     "filos. Veranos frescos para ma\xED"
     "z, soya y frijol"},
    {3.4,
     "Con riego se cultiva algod\xF3"
     "n arroz, ca\xF1"
     "a de az\xFA"
     "car, man\xED"
     ", banana, etc. siempre y cuando el clima no sea fresco. en caso de que "
     "sea fresco se recomienda el ma\xED"
     "z soya, frijol cultivos cri\xF3"
     "filos y pasturas todo con riego."},
    {3.5,
     "Con riego se pueden sembrar los cultivos de la tierra templada y fr\xED"
     "a con las ventajas naturalmente del cultivo en clima des\xE9"
     "rtico con riego. "},
    {3.7,
     "Los cultivos principales son: algod\xF3"
     "n arroz, ma\xED"
     "z, trigo, remolacha, papa, etc, seg\xFA"
     "n el n\xFA"
     "mero t\xE9"
     "rmico. Casi todo se siembra en primavera. "},
    {3.8,
     "Los cultivos principales son frutales cri\xF3"
     "filos, vid, olivo, segun la duraci\xF3"
     "n del periodo sin heladas. Con verano 7V, la vid y duranzno, ciruelo "
     "etc. y si es 6O el peral, y manzano. Se puede cultivar ma\xED"
     "z, soya, trigo remolacha y papa."},
    {3.9,
     "Donde el n\xFA"
     "umero t\xE9"
     "rmico es 4, se puede cultivar trigo, papa. y todos los cultivos cri\xF3"
     "filos. Los tr\xE9"
     "boles y pasturas cri\xF3"
     "filas rinden muy bien con riego. Sin riego domina la ganader\xED"
     "a ovina. "},
    {4.1,
     "El arroz es el principal cultivo; y se puede hacer m\xE1"
     "s de un cultivo por a\xF1"
     "o. Tambien ma\xED"
     "z y soya. Las lluvias excesivas da\xF1"
     "an al man\xED"
     ", algod\xF3"
     "n y ca\xF1"
     "a de azucar. Los cultivos de invierno (trigo, verdeos invernales), las "
     "pasturas rinden bien si se alternan con leguminosas."},
    {4.2,
     "Los cultivos principales son: arroz con riego, algod\xF3"
     "n, sorgo, man\xED"
     " y arroz sin riego, si hay 5 meses mojados. En invierno se cultiva trigo "
     "con riego. La ca\xF1"
     "a de az\xFA"
     "car se cultiva sin riego si el n\xFA"
     "mero h\xED"
     "drico es 9 y el invierno es L. "},
    {4.3,
     "Los cultivos principales son: arroz con riego, algod\xF3"
     "n, sorgo, man\xED"
     " y arroz sin riego, si hay 5 meses mojados. En invierno se cultiva cr\xF3"
     "filos con riego. La ca\xF1"
     "a de az\xFA"
     "car se cultiva sin riego si el n\xFA"
     "mero h\xED"
     "drico es 9 y el invierno es menos fr\xED"
     "o. "},
    {4.4,
     "Cultivos principales ca\xF1"
     "a de az\xFA"
     "car, c\xED"
     "tricos, yerba mate, tung, t\xE9"
     ". Donde el invierno es o u O se cultiva banana. El ma\xED"
     "z y soya se cultivan evitando los per\xED"
     "odos c\xE1"
     "lidos. Los cultivos cri\xF3"
     "filos no vernalizan bien, pero la papa en invierno y hortalizas y "
     "pasturas rinden bien."},
    {4.5,
     "Cultivos principales son: algod\xF3"
     "n, sorgo, girasol man\xED"
     ", arroz, trigo y otros cultivos cri\xF3"
     "filos. El arroz con riego Las pasturas pueden mejorarse rotando con "
     "leguminosas o se pueden intercalar leguminosas en los cultivos de "
     "verano. "},
    {4.6,
     "Cultivos principales son: algod\xF3"
     "n, sorgo, girasol man\xED"
     ", arroz, trigo y otros cultivos cri\xF3"
     "filos. El arroz con riego Las pasturas pueden mejorarse rotando o "
     "intercalando con leguminosas. Invienrnos menos vernalizadores y mas "
     "benignos que favorecen a la ca\xF1"
     "a de az\xFA"
     "car y banana. "},
    {4.7,
     "Cultivos principales son: cri\xF3"
     "filos, ma\xED"
     "z, soya frijol, c\xED"
     "tricos, frutales y hortalizas cri\xF3"
     "folas y no-cri\xF3"
     "filas. El algod\xF3"
     "n sufre las lluvias excesivas. Las pasturas rinden muy  bien."},
    {6.1,
     "Sin riego se cultiva trigo, cebada y otros  cultivos cri\xF3"
     "filos, vid, olivo, almendra, higuera. Con riego se cultivan cultivos "
     "cri\xF3"
     "filos perennes o de verano alfalfa, peral durazno, algod\xF3"
     "n, arroz, ma\xED"
     "z y soya. Si el invierno es G pueden sercitricos. "},
    {6.2,
     "Sin riego se cultiva trigo, cebada y otros  cultivos cri\xF3"
     "filos, vid, olivo, almendra, higuera. Con riego se cultivan cultivos "
     "cri\xF3"
     "filos perennes o de verano alfalfa, peral durazno, arroz, ma\xED"
     "z y soya. Si el invierno es G pueden cultivarsec\xED"
     "tricos. "},
    {6.3,
     "Sin riego se cultiva trigo, cebada y otros  cultivos cri\xF3"
     "filos, vid, olivo, almendra, higuera. Con riego se cultivan cultivos "
     "cri\xF3"
     "filos perennes o de verano alfalfa, peral y durazno. Si el invierno es G "
     "pueden sembrarse c\xED"
     "tricos. "},
    {6.4,
     "Como no hiela nunca, se pueden cultivar banana y sembrar hortalizas de "
     "verano en cualquier \xE9"
     "poca durante todo el a\xF1"
     "o. Si el num. hidrico esta entre 2 y 3 no se cultiva nada sin riego. La "
     "producci\xF3"
     "n de pasto depende de las condiciones h\xED"
     "dricas. "},
    {6.5,
     "Dominan los cultivos cri\xF3"
     "filos trigo, cebada,  vid, almendro, higuero, que pueden hacerse sin "
     "riego. En las partes m\xE1"
     "s humedas y con riego se cultiva tambi\xE9"
     "n ma\xED"
     "z, soya,  frijol, girasol y papa. Las pasturas producen abundante pasto "
     "en primavera, pero casi nada en verano "},
    {6.6,
     "Domina el cultivo de trigo y  otros  cereales cri\xF3"
     "filos, en algunas partes el verano es demasiado  corto, a\xFA"
     "n para trigo. En algunas partes la sequ\xED"
     "a de verano tarda en venir y se produce pasto en verano pero merma en "
     "invierno. "},
    {6.7,
     "Los principales cultivos son: trigo y otros cultivos de invierno, vid, "
     "higuera, almendro, todos sin riego. Con riego se cultiva ma\xED"
     "z, soya, frij\xF3"
     "l, frutales cri\xF3"
     "filos, alfalfa y en los lugares donde el verano es 8, algod\xF3"
     "n y man\xED"
     ". Hay escasez de pasto en verano e invierno. "},
    {6.8,
     "Todos los cultivos necesitan riego; algod\xF3"
     "n, arroz, ca\xF1"
     "a de azucar, man\xED"
     ", banana. Adem\xE1"
     "s de ma\xED"
     "z, soya frijol. Crece buen pasto en invierno durante un periodo corto. "},
    {6.9,
     "Los cultivos principales son: algod\xF3"
     "n, arroz, ma\xED"
     "z, trigo, remolacha, papa, etc, seg\xFA"
     "n el n\xFA"
     "mero t\xE9"
     "rmico. Casi todo se siembra en primavera y requiere riego. Crece buen "
     "pasto en invierno durante un periodo corto."},
    {8.1,
     "Los cultivos principales son: algod\xF3"
     "n, man\xED"
     ", arroz, ma\xED"
     "z, tabaco, soya, tambien cebada, trigo y otros cultivos de invierno. En "
     "verano h\xFA"
     "medo domina arroz y en seco domina algod\xF3"
     "n. Se  produce mucho pasto no de buena calidad. "},
    {8.2,
     "Los cultivos principales son: ma\xED"
     "z, soya, girasol, de invierno trigo, avena. La alfalfa, treboles y "
     "pastos rinden bien en inviernos no rigurosos En relieve accidentado "
     "domina la lecher\xED"
     "a y en los llanos la agricultura. "},
    {8.3,
     "Los cultivos principales son: trigo, y otros cultivos de invierno "
     "sembrados en primavera, papa, tr\xE9"
     "boles y gram\xED"
     "neas cri\xF3"
     "filas en las praderas. Los cereales en climas menos h\xFA"
     "medos. La ganader\xED"
     "a, lecher\xED"
     "a y silvicultura en los m\xE1"
     "s h\xFA"
     "medos."},
};

}  // namespace

// Returns the name for a subclimate code, or an empty string if no row covers it. Codes inside a
// band count as its start: 1.15 lies between 1.0999999 and 1.1999999 and gives the 1.1 name. Gaps
// in the table stay gaps: 3.6 is above the 3.5 band, which ends at 3.5999999, and below 3.6999999,
// where the 3.7 band starts, so it has no name. Codes of 8.1 and up have no name either, although
// CropRecommendation has texts for 8.1 to 8.3.
std::string SubclimateName(double code) {
  // First match wins, and this matters for 3.7 and 3.8, whose intervals overlap. A code of 3.7
  // satisfies both rows and gets "DESIERTO CONTINENTAL" because that row comes first; swapping the
  // two would turn it into "DESIERTO PAMPEANO".
  for (const Band& band : kSubclimateNames) {
    // The 3.8 row reaches down to the start of the 3.7 band, while other rows start 0.0000001
    // below their own code. With the 3.7 row ahead of it, the wider start takes nothing away: 3.75
    // still stops at 3.7, whose band runs to 3.7999999, and 3.8 passes that row and matches here.
    // Without the 3.7 row, 3.75 would get the 3.8 name. The equality test is reliable because the
    // table and this line use the same literal, which converts to the same double; change both
    // together.
    double lower = band.code == 3.8 ? 3.6999999 : band.code - 0.0000001;
    // Both ends are inclusive. The upper limit nominally meets the next row's lower one: 1.1 +
    // 0.0999999 and 1.2 - 0.0000001 are both 1.1999999, so neighbouring bands leave no real gap
    // and a code that rounding has put just under 1.2 still counts as 1.2. A NaN fails both
    // comparisons in every row and ends in the empty result.
    if (lower <= code && code <= band.code + 0.0999999) {
      // Copies the bytes, so the caller owns the result and may change it without touching the
      // table.
      return std::string(band.text);
    }
  }
  // Callers must accept an empty name as a normal outcome: besides 0, the codes 2.0, 4.8 and 5.0
  // all end here, as does anything negative.
  return "";
}

// Returns the crop text for a subclimate code, found by the same kind of scan as in SubclimateName
// but over its own table, with tolerances a thousand times tighter and no special start for 3.8.
// The two can therefore pick different rows in a sliver just under a band start: 1.19999999 has
// the name of 1.2, but is still below 1.1999999999 and so gets the crop text of 1.1. The result is
// in ISO-8859-1, so code that expects UTF-8 has to convert it first.
std::string CropRecommendation(double code) {
  for (const Band& band : kCropTexts) {
    // For the 2.4 row this accepts 2.3999999999 to 2.4999999999. The slack below is far larger
    // than the rounding error of a sum such as 2 + 0.4, so a code computed that way still finds
    // its row. Widening one limit without the other would make neighbouring bands overlap, and the
    // earlier row would then take codes from the later one.
    if (band.code - 0.0000000001 <= code && code <= band.code + 0.0999999999) {
      return std::string(band.text);
    }
  }
  // Reached for codes between or beyond the bands, for example 3.6, 5.0 or 8.4. Giving a new
  // subclimate a text takes a row in this table as well as one in the name table, since neither
  // lookup consults the other.
  return "";
}

}  // namespace sirvela::cropclim::zoneclass

// The built-in coastlines: coarse outlines of the continents, a point every few degrees, except
// the French coasts of the Channel and of the Atlantic, which are given to the minute of arc
// (degrees + minutes / 60). Latitude north positive, longitude WEST positive (east negative).
#include "render/cotes.h"

namespace kalven {

// From the Gulf of Finland round the Baltic and the North Sea, the French coasts in detail,
// Iberia, the northern Mediterranean, then the whole of Africa up to Suez.
const std::array<PointCote, 129> CoteEuropeAfrique = {{
    // Gulf of Finland, Baltic states, Poland, Germany
    {60, -21},
    {59.5, -30},
    {56, -21},
    {54, -14},
    {54.5, -10},
    // Jutland, German Bight, Holland
    {57.7, -10.6},
    {55.6, -8.1},
    {53.9, -8.7},
    {53, -4.8},
    // Flanders, Pas-de-Calais, Picardy
    {51 + 3 / 60.0, -(2 + 22 / 60.0)},  // Dunkerque
    {50 + 58 / 60.0, -(1 + 51 / 60.0)}, // Calais
    {50 + 43 / 60.0, -(1 + 36 / 60.0)}, // Boulogne
    {50 + 13 / 60.0, -(1 + 36 / 60.0)}, // Baie de Somme
    // Pays de Caux, Seine estuary
    {49 + 56 / 60.0, -(1 + 5 / 60.0)},  // Dieppe
    {49 + 46 / 60.0, -(0 + 22 / 60.0)}, // Fécamp
    {49 + 29 / 60.0, -(0 + 6 / 60.0)},  // Le Havre
    // Calvados, Cotentin
    {49 + 17 / 60.0, 0 + 15 / 60.0}, // Ouistreham
    {49 + 23 / 60.0, 1 + 3 / 60.0},  // Grandcamp
    {49 + 40 / 60.0, 1 + 16 / 60.0}, // Barfleur
    {49 + 39 / 60.0, 1 + 37 / 60.0}, // Cherbourg
    {49 + 43 / 60.0, 1 + 56 / 60.0}, // Cap de la Hague
    {49 + 22 / 60.0, 1 + 48 / 60.0}, // Carteret
    {48 + 50 / 60.0, 1 + 36 / 60.0}, // Granville
    {48 + 38 / 60.0, 1 + 30 / 60.0}, // Mont-Saint-Michel
    {48 + 41 / 60.0, 1 + 51 / 60.0}, // Cancale
    // Brittany, from the Rance round Finistère to the Loire
    {48 + 36 / 60.0, 2 + 1 / 60.0},
    {48 + 41 / 60.0, 2 + 20 / 60.0},
    {48 + 31 / 60.0, 2 + 46 / 60.0},
    {48 + 49 / 60.0, 3 + 27 / 60.0},
    {48 + 41 / 60.0, 3 + 50 / 60.0},
    {48 + 22 / 60.0, 4 + 46 / 60.0},
    {48 + 22 / 60.0, 4 + 22 / 60.0},
    {48 + 17 / 60.0, 4 + 36 / 60.0},
    {48 + 6 / 60.0, 4 + 20 / 60.0},
    {48 + 3 / 60.0, 4 + 45 / 60.0},
    {47 + 48 / 60.0, 4 + 22 / 60.0},
    {47 + 53 / 60.0, 3 + 55 / 60.0},
    {47 + 45 / 60.0, 3 + 22 / 60.0},
    {47 + 17 / 60.0, 2 + 13 / 60.0},
    {47.23, 1.58}, // Nantes
    // Loire estuary, Pays de Retz, Vendée
    {47 + 17 / 60.0, 2 + 2 / 60.0},  // Paimboeuf
    {47 + 7 / 60.0, 2 + 6 / 60.0},   // Pornic
    {46 + 42 / 60.0, 1 + 57 / 60.0}, // Saint-Gilles-Croix-de-Vie
    {46 + 30 / 60.0, 1 + 47 / 60.0}, // Les Sables-d'Olonne
    {46 + 19 / 60.0, 1 + 18 / 60.0}, // L'Aiguillon
    // Aunis, Saintonge, Gironde estuary
    {46 + 9 / 60.0, 1 + 9 / 60.0},   // La Rochelle
    {45 + 59 / 60.0, 1 + 5 / 60.0},  // Fouras
    {45 + 41 / 60.0, 1 + 14 / 60.0}, // Pointe de la Coubre
    {45 + 37 / 60.0, 1 + 2 / 60.0},  // Royan
    {45 + 8 / 60.0, 0 + 40 / 60.0},  // Blaye
    {45 + 34 / 60.0, 1 + 4 / 60.0},  // Pointe de Grave
    // Médoc, Bassin d'Arcachon, Landes
    {45 + 0 / 60.0, 1 + 12 / 60.0},  // Lacanau
    {44 + 38 / 60.0, 1 + 15 / 60.0}, // Cap Ferret
    {44 + 40 / 60.0, 1 + 10 / 60.0}, // Arcachon
    {44 + 13 / 60.0, 1 + 18 / 60.0}, // Mimizan
    {43 + 47 / 60.0, 1 + 24 / 60.0}, // Vieux-Boucau
    // Basque coast
    {43 + 32 / 60.0, 1 + 31 / 60.0}, // Bayonne
    {43 + 23 / 60.0, 1 + 40 / 60.0}, // Saint-Jean-de-Luz
    {43 + 22 / 60.0, 1 + 47 / 60.0}, // Hendaye
    // Cantabria, Galicia, Portugal
    {43.55, 5.7},
    {43.8, 7.7},
    {42.9, 9.3},
    {38.8, 9.5},
    {37, 9},
    {36, 5.6},
    // Andalusia, Levante, Catalonia
    {36.7, 2.2},
    {38.7, -0.2},
    {40.7, -0.9},
    {42.3, -3.3},
    // Gulf of Lion, Provence, Riviera
    {43.35, -4.6},
    {43.1, -5.9},
    {43.7, -7.3},
    // Italy, round the boot to the head of the Adriatic
    {44.4, -8.9},
    {41.7, -12.3},
    {40.8, -14.2},
    {38, -15.6},
    {40.4, -17.2},
    {39.8, -18.4},
    {41.9, -16.2},
    {45.4, -12.3},
    {45.65, -13.75},
    // Dalmatia, Albania, Greece
    {41.3, -19.45},
    {39.6, -20.1},
    {36.4, -22.5},
    {37.9, -23.7},
    {40.6, -22.9},
    {40.1, -26.2},
    // Turkey, the Levant
    {37, -27.4},
    {36.9, -30.7},
    {36.6, -36.2},
    {33.9, -35.5},
    {31.25, -32.3},
    // Egypt, Libya, Tunisia, Algeria, Morocco
    {31.2, -29.9},
    {32.1, -20.1},
    {31.2, -16.6},
    {32.9, -13.2},
    {33.9, -10.1},
    {37.1, -11.05},
    {36.8, -3.05},
    {35.8, 5.8},
    // Atlantic Morocco, Sahara, Senegal, Gulf of Guinea
    {33.6, 7.6},
    {30.6, 9.9},
    {26.1, 14.5},
    {20.9, 17.05},
    {14.7, 17.5},
    {8.5, 13.2},
    {4.4, 7.7},
    {5.5, 0.2},
    {4.3, -6},
    {4, -9.7},
    // Gabon, Angola, Namibia, the Cape
    {-0.6, -8.7},
    {-8.8, -13.2},
    {-15.2, -12.1},
    {-22.95, -14.5},
    {-34.36, -18.5},
    // Agulhas, Natal, Mozambique, East Africa, the Horn
    {-34.8, -20},
    {-29.85, -31},
    {-25.95, -32.6},
    {-23.9, -35.4},
    {-19.8, -34.85},
    {-15, -40.7},
    {-6.8, -39.3},
    {2.05, -45.35},
    {10.4, -51.4},
    {11.8, -51.25},
    // Gulf of Aden, African side of the Red Sea up to Suez
    {11.6, -43.15},
    {15.6, -39.45},
    {19.6, -37.2},
    {30, -32.5},
}};

// From the head of the Gulf of California down the Pacific, round Cape Horn, up the Atlantic and
// round the Caribbean and the Gulf of Mexico to Texas.
const std::array<PointCote, 51> CoteAmeriqueLatine = {{
    // Mexico, Pacific side
    {31.8, 114},
    {27.9, 110.9},
    {23.2, 106.4},
    {20.4, 105.7},
    {16.85, 99.9},
    // Central America, Pacific side
    {14.5, 92.2},
    {13.2, 87.6},
    {9.6, 85.1},
    {8, 82.9},
    {9, 79.5},
    // Colombia, Ecuador, Peru, northern Chile
    {3.9, 77.1},
    {1.8, 78.8},
    {-0.4, 80.5},
    {-4.7, 81.3},
    {-8.1, 79.05},
    {-12.05, 77.15},
    {-17, 72},
    {-18.5, 70.3},
    // Chile, Cape Horn, Patagonia, the Pampas
    {-30, 71.4},
    {-37, 73.3},
    {-43, 74},
    {-48, 75.5},
    {-53, 74.5},
    {-56, 67.3},
    {-53, 68.3},
    {-48, 65.9},
    {-42.5, 63.6},
    {-40.5, 62.3},
    {-38, 57.5},
    // Brazil
    {-32, 52.1},
    {-23, 43.2},
    {-20.3, 40.3},
    {-13, 38.5},
    {-7.15, 34.8},
    {-3.7, 38.5},
    {1.7, 50},
    // Guianas, Venezuela, Colombia
    {5.9, 55.2},
    {8.6, 60.8},
    {10.6, 66.9},
    {12.4, 71.7},
    {10.4, 75.5},
    // Caribbean side of Central America, Yucatán
    {10, 83},
    {15, 83.2},
    {17.5, 88.2},
    {21.5, 87.1},
    {21.3, 89.7},
    // Gulf of Mexico
    {18.6, 91.8},
    {18.15, 94.4},
    {19.2, 96.1},
    {22.2, 97.85},
    {28, 97},
}};

// From the head of the Gulf of Aqaba round Arabia, India, South-East Asia, China, Korea and
// Siberia, then Scandinavia back to the Gulf of Finland.
const std::array<PointCote, 49> CoteAsie = {{
    // Arabian side of the Red Sea, Yemen, Oman
    {30, -35},
    {24, -38},
    {16.9, -42.6},
    {12.7, -43.5},
    {15.6, -52.2},
    {22.5, -59.8},
    // Persian Gulf
    {26.4, -56.4},
    {24.4, -54.4},
    {29.4, -48},
    {27.2, -56.3},
    // Pakistan, India, Bay of Bengal, Burma
    {24.8, -67},
    {19, -72.8},
    {8.1, -77.5},
    {13.1, -80.3},
    {21.8, -89},
    {22.3, -91.8},
    {16, -94.3},
    {12.4, -98.6},
    // Malaya, Gulf of Thailand, Indochina
    {5.4, -100.3},
    {1.3, -103.8},
    {6.1, -102.3},
    {13.4, -100.6},
    {8.6, -104.8},
    {12.2, -109.2},
    {20.8, -106.7},
    // China, Korea
    {22.3, -114.2},
    {31.2, -121.8},
    {37.4, -122.6},
    {39.8, -124.3},
    {34.8, -126.4},
    {35.1, -129},
    // Pacific coast of Siberia, Sea of Okhotsk, Kamchatka
    {43.1, -131.9},
    {53.3, -141.3},
    {59.4, -143.2},
    {51, -156.6},
    {64.7, -177.5},
    {66.1, 169.7},
    // Arctic coast of Siberia and Russia
    {69.7, -170.3},
    {77.7, -104.3},
    {73.5, -80.5},
    {68.7, -43.3},
    // Norway, Sweden, Gulf of Bothnia
    {71.1, -25.8},
    {67.3, -14.4},
    {62.2, -5.2},
    {58, -7},
    {55.4, -13.2},
    {59.3, -18.5},
    {65.7, -22.2},
    {60, -30},
}};

// Australia, closed, anticlockwise from Perth.
const std::array<PointCote, 17> CoteAustralie = {{
    {-32, -116},
    {-34, -115},
    {-34.5, -118},
    {-34, -124},
    {-32, -130},
    {-34.5, -136},
    {-38, -140},
    {-38, -150},
    {-28, -154},
    {-18, -146},
    {-17, -140},
    {-14, -136},
    {-12, -136},
    {-14, -130},
    {-14, -126},
    {-22, -114},
    {-32, -116},
}};

// Madagascar, closed.
const std::array<PointCote, 8> CoteMadagascar = {{
    {-25.5, -45},
    {-25, -47},
    {-22, -48},
    {-12, -49.5},
    {-16, -44.2},
    {-20, -44.5},
    {-22, -43.8},
    {-25.5, -45},
}};

} // namespace kalven

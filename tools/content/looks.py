"""Colours and proportions of the figures."""
BF = {"body": "#3FA7D6", "skin": "#FFD9B3", "hair": "#2B6CB0", "cap": "#E53E3E", "legs": "#2A3D8F",
      "label": "BF", "face_dir": -1, "mic": True, "head_r": 56}
GF = {"body": "#E0457B", "skin": "#FFE0C4", "hair_back": "#B3123E", "hair": "#B3123E",
      "legs": "#5A1E3A", "label": "GF", "speaker": True, "head_r": 54, "body_h": 120,
      "body_w": 100}
DAD = {"body": "#6B46C1", "skin": "#E9D5FF", "hair": "#1A1033", "legs": "#1A1033",
       "label": "DAD", "face_dir": 1, "mic": True, "head_r": 62, "body_h": 220, "body_w": 140,
       "leg_h": 150, "horns": "#FFB020", "arm_len": 125}
GRUMB = {"body": "#2F855A", "skin": "#C6F6D5", "hair": "#22543D", "legs": "#1C4532",
         "label": "GRUMB", "face_dir": 1, "mic": True, "head_r": 60, "body_h": 170, "body_w": 120,
         "leg_h": 110}

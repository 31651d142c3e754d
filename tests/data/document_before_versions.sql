-- A worksheet document as written before the document carried a version:
-- no DocumentVersion in Document, no UseDecoration, Width and Height in Data.
-- Missing operators items keep their variant in Mode.
Create Table Document (ID INTEGER PRIMARY KEY, DocumentSettings TEXT, PagesetupLandscape TEXT, PaperSize TEXT, MaxHorizontalResolution TEXT, MaxVerticalResolution TEXT, PageWidth TEXT, PageHeight TEXT, ContentMarginLeft TEXT, ContentMarginTop TEXT, ContentWidth TEXT, ContentHeight TEXT, UserMarginLeft TEXT, UserMarginTop TEXT, UserMarginRight TEXT, UserMarginBottom TEXT, LayoutMode TEXT, SolutionTextColor TEXT, ShowTaskSolution TEXT);
Create Table Data (ID INTEGER PRIMARY KEY, DisplayOrder TEXT, Item TEXT, Item_1_Content TEXT, Item_1_ContentVisible TEXT, Item_2_Content TEXT, Item_2_ContentVisible TEXT, Item_3_Content TEXT, Item_3_ContentVisible TEXT, Item_4_Content TEXT, Item_4_ContentVisible TEXT, Type TEXT, Mode TEXT, Operation TEXT, MinNumber TEXT, MaxNumber TEXT, MinFactor TEXT, MaxFactor TEXT, UseNegative TEXT, UseDecimal TEXT, RemoveZero TEXT, RemoveOne TEXT, RemoveTen TEXT, Font TEXT, FontSize TEXT, TextAlignment TEXT, TextBold TEXT, TextItalic TEXT, TextUnderline TEXT, TextColor TEXT, BorderColor TEXT, BorderWidth TEXT, FillColor TEXT);
INSERT INTO Document (DocumentSettings, PagesetupLandscape, PaperSize, MaxHorizontalResolution, MaxVerticalResolution, PageWidth, PageHeight, ContentMarginLeft, ContentMarginTop, ContentWidth, ContentHeight, UserMarginLeft, UserMarginTop, UserMarginRight, UserMarginBottom, LayoutMode, SolutionTextColor, ShowTaskSolution)
  VALUES ('theDocumentSettings', 'True', 'A4', '72', '72', '842', '595', '-18', '-18', '806', '559', '0', '0', '0', '0', 'Compact', '&h00FF0000', 'TRUE');
INSERT INTO Data (DisplayOrder, Item, Item_1_Content, Item_1_ContentVisible, Type, Mode, MaxNumber, Font, FontSize, TextAlignment, TextBold, TextColor, BorderColor, BorderWidth, FillColor)
  VALUES ('5', 'Text', '<text>It<sq>s <qm>old<qm></text>', 'TRUE', '', '0', '0', 'Lucida Grande', '14', 'left', 'true', '&h00000000', '&h00CCCCCC', '0', '&hFFFFFFFF');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('9', 'Missing operators', 'a + b - c = d', '1', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('2', 'Missing operators', 'a + b - c = d', '2', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('4', 'missing OPERATORS', 'a + b - c = d', '3', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('6', 'Missing operators', 'a + b - c = d', '4', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('7', 'Missing operators', 'a + b - c = d', '5', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('8', 'Missing operators', 'a + b - c = d', '6', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('10', 'Missing operators', 'old type', '7', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('11', 'Missing operators', 'old type', '0', '20');
INSERT INTO Data (DisplayOrder, Item, Type, Mode, MaxNumber) VALUES ('12', 'Additions (N)', 'a + b = c', '3', '100');

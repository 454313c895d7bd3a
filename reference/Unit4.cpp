#include "reference/Unit4.h"

#include "app/DialogFrame.h"
#include "app/Fonts.h"
#include "reference/KeyTables.h"
#include "reference/Unit2.h"

#include <utility>

TForm4* Form4 = nullptr;

TForm4::TForm4(TControl* Owner) : TForm(Owner) {
    SetCaption(" Numora 1.0  -  Keys");
    SetBounds(294, 114, 458, 534);
    SetClientSize(458, 534);
    SetDialogFrame(this);
    // Its sizes and font heights are pixels whatever the screen: the tables'
    // columns are counted in character cells.
    SetScaled(false);

    PageControl1 = new TPageControl(this);
    PageControl1->SetParent(this);
    PageControl1->SetBounds(5, 5, 447, 525);
    PageControl1->SetTabOrder(0);
    PageControl1->Font().Assign(Font());

    TTabSheet** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
    const std::vector<TReferencePage>& pages = ReferencePages();
    for (std::size_t p = 0; p < pages.size() && p < 5; ++p) {
        TTabSheet* sheet = new TTabSheet(this);
        *sheets[p] = sheet;
        sheet->Font().Assign(Font()); // the tab's caption
        sheet->SetCaption(pages[p].Caption);
        sheet->SetPageControl(PageControl1);
        for (const TReferenceRow& row : pages[p].Rows) {
            TLabel* label = new TLabel(this);
            label->SetParent(sheet);
            label->SetBounds(row.Left, row.Top, 0, 0);
            label->Font().SetName(kMonospacedFontName);
            label->Font().SetHeight(11);
            label->SetCaption(row.Text);
            RowLabels[p].push_back(label);
        }
        // A screen reader reads the page as a table of the rows' entries; a
        // heading above it is not one of its rows.
        TAccessibleTable table;
        table.Columns = pages[p].Columns;
        int pageRow = -1;
        for (const TReferenceCell& cell : pages[p].Cells) {
            table.Rows += cell.Row != pageRow;
            pageRow = cell.Row;
            table.Cells.push_back({table.Rows - 1, cell.Column, cell.Span,
                                   RowLabels[p][static_cast<std::size_t>(cell.Row)], cell.Start,
                                   cell.Length});
        }
        if (pages[p].Heading >= 0) {
            table.Caption = RowLabels[p][static_cast<std::size_t>(pages[p].Heading)];
        }
        sheet->SetAccessibleTable(std::move(table));
        for (const TSeparatorLine& line : pages[p].Lines) {
            TBevel* bevel = new TBevel(this);
            bevel->SetParent(sheet);
            bevel->SetBounds(line.Left, line.Top, line.Width, line.Height);
            bevel->SetStyle(bvLowered);
            SeparatorBevels[p].push_back(bevel);
        }
    }
    PageControl1->SetActivePage(TabSheet1);

    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
}

void TForm4::FormClose(TObject*, TCloseAction&) {
    Form2->Close();
}

void TForm4::FormActivate(TObject*) {}

import { CreditCard } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvCreditCard = lucideDrawing(CreditCard, "qvCreditCard");
